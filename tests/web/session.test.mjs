// The page against the native window: the same scripted session, the canvas read back after
// every step and compared pixel for pixel with the headless backend's picture of the same steps.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { browserAndServer, canvasPixels, firstDifference, idle, referencePictures, refusals } from "./harness.mjs";

const width = 1024;
const height = 700;
const size = `${width}x${height}`;

// Points on the captions along the top and one on the drawing away from them.
const at = { einzel: [40, 8], bisStop: [150, 8], neustart: [230, 8], elsewhere: [600, 400] };

const session = [
  ["Space", "key:space"], ["Space", "key:space"], ["Space", "key:space"], ["Space", "key:space"],
  ["Space", "key:space"],
  ["click on Simulation bis Stop", `click:${at.bisStop}`],
  ["u", "key:u"],
  ["click elsewhere", `click:${at.elsewhere}`],
  ["click on Neustart", `click:${at.neustart}`],
  ["left button on Space=Einzelzyklen", `press:${at.einzel},left`],
  ["middle button on Space=Einzelzyklen", `press:${at.einzel},middle`],
  ["right button on Space=Einzelzyklen", `press:${at.einzel},right`],
  ["q", "key:q"],
];

async function perform(page, step) {
  const [kind, what] = step.split(":");
  if (kind == "key") {
    await page.keyboard.press(what == "space" ? "Space" : what);
    return;
  }
  const [x, y, button] = what.split(",");
  const box = await page.$eval("#canvas", (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.click(box[0] + +x, box[1] + +y, { button: button || "left" });
}

const singleFile = () =>
  `file://${process.env.ZN_WEB_DIR || new URL("../../build/web/", import.meta.url).pathname}zellnetz-single.html`;

describe("a scripted session", () => {
  const web = browserAndServer();
  const origins = [["a local server", () => web.server.url + "index.html"], ["file://", singleFile]];

  for (const [origin, url] of origins) {
    test(`from ${origin}, every step shows the native window's picture`, async () => {
      const reference = referencePictures(size, session.map((s) => s[1]));
      const page = await web.browser.newPage();
      const address = url() + `?size=${size}`;
      await page.goto(address);
      await idle(page);
      assert.equal(await page.title(), "Alzheimer-Demenz");
      const compare = async (k, name) => {
        const difference = firstDifference(await canvasPixels(page), reference[k], width);
        assert.equal(difference, null, `after ${name}: ${difference}`);
      };
      await compare(0, "opening");
      for (let k = 0; k < session.length; ++k) {
        await perform(page, session[k][1]);
        if (session[k][1] == "key:q")
          await page.waitForFunction(() => document.body.dataset.ended === "0");
        else
          await idle(page);
        await compare(k + 1, session[k][0]);
      }
      await page.close();
    });

    // Under its policy the page runs (the session above has nothing refused); a script put into
    // it later, or one from elsewhere, is refused and never runs.
    test(`from ${origin}, the page's policy allows its own scripts and nothing else`, async () => {
      const page = await web.browser.newPage();
      await page.goto(url() + "?size=640x480");
      await idle(page);
      const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
      for (const part of ["default-src 'none'", "'wasm-unsafe-eval'", "base-uri 'none'"])
        assert.ok(policy.includes(part), `${part} in ${policy}`);
      assert.doesNotMatch(policy, /unsafe-inline|https?:|\*/);
      assert.deepEqual(await refusals(page), []);
      const ran = await page.evaluate(async () => {
        for (const source of ["window.znInjected = 'inline'", null]) {
          const script = document.createElement("script");
          if (source) script.textContent = source;
          else script.src = "http://127.0.0.1:9/elsewhere.js";
          document.head.append(script);
        }
        await new Promise((done) => setTimeout(done, 200));
        return window.znInjected ?? null;
      });
      assert.equal(ran, null);
      const refused = await refusals(page);
      assert.ok(refused.some((r) => r.startsWith("script-src") && r.endsWith("inline")), refused.join("; "));
      assert.ok(refused.some((r) => r.includes("elsewhere.js")), refused.join("; "));
      // The console's reports of the same refusals may come a little later.
      await new Promise((done) => setTimeout(done, 200));
      await refusals(page);
      await page.close();
    });
  }
});
