// A run to the stop mark in the page: the hourglass while it runs, the page taking input all the
// while, and the keys typed meanwhile handled after it, as the window does.
import { test } from "node:test";
import assert from "node:assert/strict";
import { browserAndServer, canvasPixels, firstDifference, idle, referencePictures } from "./harness.mjs";

const width = 900;
const height = 700;
const size = `${width}x${height}`;

const web = browserAndServer();

// What the page shows while the program is busy with the run: each answer comes only when the
// program has yielded to the browser.
async function duringRun(page) {
  return page.evaluate(() => ({
    cursor: getComputedStyle(document.getElementById("canvas")).cursor,
    running: !page.running.zn.waiting,
    queued: page.running.zn.queue.length,
  }));
}

test("during a run the cursor is the hourglass, input is taken, and typed keys run after it", async () => {
  const reference = referencePictures(size, ["key:u", "key:space", "key:space", "key:space"]);
  const page = await web.browser.newPage();
  await page.goto(web.server.url + `index.html?size=${size}`);
  await idle(page);
  assert.equal((await duringRun(page)).cursor, "default");

  await page.keyboard.press("u");
  const first = await duringRun(page);
  assert.deepEqual([first.cursor, first.running], ["wait", true],
                   "the page answered only after the run: it never yielded");
  for (let k = 0; k < 3; ++k)
    await page.keyboard.press("Space");
  const later = await duringRun(page);
  assert.deepEqual([later.cursor, later.running, later.queued], ["wait", true, 3],
                   "the three keys were not taken while the run went on");

  await idle(page);
  assert.equal((await duringRun(page)).cursor, "default");
  const difference = firstDifference(await canvasPixels(page), reference[4], width);
  assert.equal(difference, null, `after the run and three Space: ${difference}`);
  await page.close();
});

test("a click on Simulation bis Stop shows the hourglass over the caption too", async () => {
  const page = await web.browser.newPage();
  await page.goto(web.server.url + `index.html?size=${size}`);
  await idle(page);
  const box = await page.$eval("#canvas", (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.move(box[0] + 150, box[1] + 8);
  await idle(page);
  assert.equal((await duringRun(page)).cursor, "pointer");
  await page.mouse.down();
  await page.mouse.up();
  const during = await duringRun(page);
  assert.deepEqual([during.cursor, during.running], ["wait", true]);
  await idle(page);
  assert.equal((await duringRun(page)).cursor, "pointer");
  await page.close();
});

// The inspector takes its width beside the canvas, the timeline its height under it; on a narrow
// page the inspector goes under the timeline.
test("without ?size the canvas fills the page beside the inspector and above the timeline", async () => {
  const page = await web.browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(web.server.url + "index.html");
  await idle(page);
  const fits = (on = page) => on.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const top = canvas.getBoundingClientRect().top;
    const inspector = document.getElementById("inspector");
    const timeline = document.getElementById("timeline");
    const beside = inspector.getBoundingClientRect().left == canvas.width;
    // The lime top bar reaches the right edge.
    const edge = canvas.getContext("2d").getImageData(canvas.width - 1, 5, 1, 1).data;
    return [canvas.width + (beside ? inspector.offsetWidth : 0),
            canvas.height + top + timeline.offsetHeight + (beside ? 0 : inspector.offsetHeight),
            document.documentElement.scrollHeight, beside,
            timeline.getBoundingClientRect().top == top + canvas.height, Array.from(edge.subarray(0, 3))];
  });
  assert.deepEqual(await fits(), [800, 600, 600, true, true, [0, 255, 0]]);
  await page.setViewport({ width: 1000, height: 700 });
  await page.waitForFunction(() => document.getElementById("canvas").width == 700);
  await idle(page);
  assert.deepEqual(await fits(), [1000, 700, 700, true, true, [0, 255, 0]]);
  await page.setViewport({ width: 600, height: 700 });
  await page.waitForFunction(() => document.getElementById("canvas").width == 600);
  await idle(page);
  assert.deepEqual(await fits(), [600, 700, 700, false, true, [0, 255, 0]]);
  await page.close();
  // A tablet, from the start: once the canvas has taken its width the header wraps onto a second
  // line, and the canvas makes room for it, so that the timeline stays on the screen.
  const tablet = await web.browser.newPage();
  await tablet.setViewport({ width: 1024, height: 768 });
  await tablet.goto(web.server.url + "index.html");
  await idle(tablet);
  await tablet.waitForFunction(() => document.documentElement.scrollHeight == 768, { timeout: 5000 })
    .catch(() => {});
  assert.deepEqual(await fits(tablet), [1024, 768, 768, true, true, [0, 255, 0]]);
  assert.equal(await tablet.$eval("#status", (s) => s.textContent), "");
  await tablet.close();
});

test("Tab keeps the focus, Space does not scroll, U and Q do nothing, q ends the program", async () => {
  const reference = referencePictures(size, ["key:U", "key:Q", "key:space"]);
  const page = await web.browser.newPage();
  await page.setViewport({ width: 600, height: 400 });
  await page.goto(web.server.url + `index.html?size=${size}`);
  await idle(page);
  await page.keyboard.press("Tab");
  await page.keyboard.press("U");
  await page.keyboard.press("Q");
  await page.keyboard.press("Space");
  await idle(page);
  const state = await page.evaluate(() => [document.activeElement.id, window.scrollY]);
  assert.deepEqual(state, ["canvas", 0]);
  const difference = firstDifference(await canvasPixels(page), reference[3], width);
  assert.equal(difference, null, `after Tab, U, Q and Space: ${difference}`);

  await page.keyboard.press("q");
  await page.waitForFunction(() => document.body.dataset.ended === "0");
  await page.keyboard.press("Space");
  await new Promise((done) => setTimeout(done, 100));
  assert.equal(firstDifference(await canvasPixels(page), reference[3], width), null,
               "a key after q still ran a cycle");
  assert.match(await page.$eval("#status", (s) => s.textContent), /beendet/);
  await page.close();
});
