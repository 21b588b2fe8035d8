// The README's picture of the page (docs/page-inspector.png, `make web-screenshot`): the built-in
// network gone back a few cycles after a run, two cells pinned, and the inspector on a cell with
// spikes on their way to it.
import { resolve } from "node:path";
import { idle, launch, serve } from "./harness.mjs";

const target = resolve(process.argv[2] || "../../docs/page-inspector.png");
const browser = await launch();
const server = await serve();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 880, height: 818 });
  await page.goto(server.url + "index.html?size=560x700");
  await page.evaluate(() => window.zellnetz.ready);
  const cell = await page.evaluate(async () => {
    const z = window.zellnetz;
    await z.runUntil({ cycle: 99 });
    await z.goTo(75);
    const names = (wanted) => wanted.map((name) => {
      for (let id = 0; z.cell(id); ++id)
        if (z.cell(id).name == name)
          return id;
      return null;
    });
    for (const id of names(["id1", "ide"]))
      z.pin(id);
    // The first cell on the grid that a spike is on its way to.
    for (let id = 0; z.cell(id); ++id) {
      const c = z.cell(id);
      if (c.row != -1 && c.in.some((s) => s.arrivals.length))
        return c;
    }
    return null;
  });
  await idle(page);
  const canvas = await page.$eval("#canvas", (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.move(canvas[0] + 10 + 8 * cell.column + 0.5, canvas[1] + 20 + 18 * cell.row + 0.5);
  await page.waitForFunction((name) => document.getElementById("detail-title")?.textContent == `Zelle ${name}`, {}, cell.name);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.screenshot({ path: target });
  console.log(`${target}: the inspector on ${cell.name}`);
  await page.close();
} finally {
  await browser.close();
  server.close();
}
