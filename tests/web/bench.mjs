// The page's figures from headless chromium, printed as "name: value unit": the time from the
// navigation to the first full picture, a run to the stop mark against the pacing pauses made
// within it, the time a cycle picked on the timeline takes to show, and the size of the wasm
// (plain and gzip-compressed). The page runs with ?timing, which makes the program print its
// window timings to the console (the native ones, app/TimedBackend).
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { idle, launch, serve, webDir } from "./harness.mjs";

const rounds = Number(process.env.ZN_BENCH_ROUNDS || 5);

async function measure(browser, server) {
  const page = await browser.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  await page.goto(server.url + "index.html?timing&size=1280x1024");
  await idle(page);
  const origin = await page.evaluate(() => performance.timeOrigin);
  await page.keyboard.press("u");
  await page.waitForFunction(() => !page.running.zn.waiting, { polling: 1 }).catch(() => {});
  await idle(page, 60000);
  await page.keyboard.press("Space");
  await idle(page);
  await page.close();
  const figure = (name) => {
    const line = lines.find((l) => l.startsWith(name + ": "));
    return line ? Number(line.split(" ")[1]) : NaN;
  };
  return {
    firstPaint: figure("first_present_epoch_us") / 1000 - origin,
    ratio: figure("run_ms") / figure("pacing_ms"),
  };
}

// After a run to the stop mark (1001 cycles), cycles picked at random on the slider: the time from
// the slider's input to the program's picture of that cycle on the canvas, at its 90th percentile.
async function timeline(browser, server) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1600, height: 1200 });
  await page.goto(server.url + "index.html?size=1280x1024");
  await page.evaluate(() => window.zellnetz.ready);
  await page.evaluate(() => window.zellnetz.runUntilStop());
  await idle(page);
  const times = await page.evaluate(async () => {
    const slider = document.getElementById("slider");
    const module = page.running;
    const shown = module.onShown;
    let done = null;
    module.onShown = () => {
      shown();
      if (done)
        done(performance.now());
    };
    let seed = 1;
    const times = [];
    for (let k = 0; k < 100; ++k) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      const cycle = Math.floor(seed / 2147483648 * (window.zellnetz.furthest + 1));
      await new Promise((next) => requestAnimationFrame(next));
      const picture = new Promise((resolve) => { done = resolve; });
      const start = performance.now();
      slider.value = String(cycle);
      slider.dispatchEvent(new Event("input"));
      times.push((await picture) - start);
      done = null;
      if (window.zellnetz.cycle != cycle)
        throw new Error(`the slider went to ${window.zellnetz.cycle}, not ${cycle}`);
    }
    module.onShown = shown;
    return times;
  });
  await page.close();
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length * 0.9)];
}

const browser = await launch();
const server = await serve();
try {
  const results = [];
  for (let k = 0; k < rounds; ++k)
    results.push(Object.assign(await measure(browser, server), { timeline: await timeline(browser, server) }));
  const best = (key) => Math.min(...results.map((r) => r[key]));
  const wasm = readFileSync(join(webDir, "zellnetz.wasm"));
  console.log(`web_first_paint_ms: ${best("firstPaint").toFixed(1)} ms`);
  console.log(`web_run_ratio: ${best("ratio").toFixed(3)}`);
  console.log(`web_timeline_frame_ms: ${best("timeline").toFixed(1)} ms`);
  console.log(`web_wasm_kb: ${(wasm.length / 1024).toFixed(1)} kB`);
  console.log(`web_wasm_gzip_kb: ${(gzipSync(wasm, { level: 9 }).length / 1024).toFixed(1)} kB`);
} finally {
  await browser.close();
  server.close();
}
