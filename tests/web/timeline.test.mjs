// The timeline under the canvas: every cycle it goes back or forward to shows the batch program's
// picture of that cycle, by its buttons, by dragging its slider, by the arrow keys and by touch.
import { test } from "node:test";
import assert from "node:assert/strict";
import { browserAndServer, idle } from "./harness.mjs";
import { cycle, expectBatchPicture, onCanvas, openPage, panel, st } from "./builtin-page.mjs";

const web = browserAndServer();

async function press(page, button, times = 1) {
  for (let k = 0; k < times; ++k) {
    await page.click(button);
    await idle(page);
  }
}

test("ten cycles back, after Spaces and after a run until stop, and forward again", async () => {
  const page = await openPage(web);
  for (let k = 0; k < 30; ++k)
    await page.keyboard.press("Space");
  await idle(page);
  await press(page, "#back", 10);
  assert.equal(await cycle(page), 20);
  await expectBatchPicture(page, 20, "30 Spaces and 10 back");
  assert.equal(await page.$eval("#position", (e) => e.textContent), "Zyklus 19");

  await page.focus("#canvas");
  await page.keyboard.press("u");
  await idle(page, 60000);
  // From cycle 20 the run goes on to the stop mark after cycle 1000.
  assert.deepEqual(await page.evaluate(() => [window.zellnetz.cycle, window.zellnetz.furthest]), [1001, 1001]);
  await press(page, "#back", 10);
  assert.equal(await cycle(page), 991);
  await expectBatchPicture(page, 991, "the run until stop and 10 back");

  await press(page, "#forward", 5);
  await expectBatchPicture(page, 996, "5 forward again");
  await press(page, "#to-furthest");
  assert.equal(await cycle(page), 1001);
  await press(page, "#forward");
  assert.deepEqual(await page.evaluate(() => [window.zellnetz.cycle, window.zellnetz.furthest]), [1002, 1002]);
  await expectBatchPicture(page, 1002, "a cycle forward beyond the furthest");
  await press(page, "#to-start");
  await expectBatchPicture(page, 0, "the start");
  await page.type("#goto", "499");
  await page.click("#goto-go");
  await idle(page);
  assert.equal(await cycle(page), 500);
  await expectBatchPicture(page, 500, "going to cycle 499");
  await page.close();
});

test("dragging the slider shows the cycles on the way, and the arrow keys move it by one", async () => {
  const page = await openPage(web);
  await page.evaluate(() => window.zellnetz.runUntil({ cycle: 199 }));
  await idle(page);
  const track = await page.$eval("#slider", (s) => { const r = s.getBoundingClientRect(); return [r.left, r.right, r.top + r.height / 2]; });
  // The cycles shown while the thumb moves, once per frame.
  await page.evaluate(() => {
    window.shownCycles = [];
    const look = () => {
      window.shownCycles.push(window.zellnetz.cycle);
      if (window.shownCycles.length < 100000)
        window.lookFrame = requestAnimationFrame(look);
    };
    look();
  });
  const [left, right, y] = track;
  await page.mouse.move(right - 6, y);
  await page.mouse.down();
  await page.mouse.move(left + (right - left) * 0.3, y, { steps: 20 });
  await page.mouse.up();
  await idle(page);
  const shown = await page.evaluate(() => { cancelAnimationFrame(window.lookFrame); return window.shownCycles; });
  const distinct = [...new Set(shown)];
  assert.ok(distinct.length >= 5, `the drag showed only ${distinct.join(", ")}`);
  assert.deepEqual(distinct, distinct.slice().sort((a, b) => b - a), "the cycles shown went back monotonically");
  const end = await cycle(page);
  assert.equal(String(end), await page.$eval("#slider", (s) => s.value));
  assert.ok(end > 0 && end < 200, `the drag ended at ${end}`);
  await expectBatchPicture(page, end, "after the drag");

  await page.focus("#slider");
  for (let k = 0; k < 3; ++k)
    await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("ArrowRight");
  await idle(page);
  assert.equal(await cycle(page), end - 2);
  await expectBatchPicture(page, end - 2, "three arrows left and one right");
  await page.close();
});

test("by touch: a tap shows a cell and the buttons go back and forward", async () => {
  const page = await openPage(web, { touch: true });
  await page.evaluate(() => window.zellnetz.runUntil({ cycle: 19 }));
  await idle(page);
  await page.touchscreen.tap(...(await onCanvas(page, st)));
  assert.equal((await panel(page, "Zelle st")).fields["Gefeuert"], "1-mal, in Zyklus 11");
  const tap = async (id) => {
    const box = await (await page.$(id)).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await idle(page);
  };
  await tap("#back");
  await tap("#back");
  await tap("#forward");
  assert.equal(await cycle(page), 19);
  await expectBatchPicture(page, 19, "two taps back, one forward");
  await page.close();
});
