// A description and a schedule of one's own, given to the page through its file inputs, run as
// zellnetz-batch --network FILE --schedule FILE runs them: the same picture as its --png.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { batchPicture, browserAndServer, canvasPixels, firstDifference, idle, referencePictures } from "./harness.mjs";

// Two cells joined both ways, stimulated at cycle 2, a stop mark at 30; the title line too.
const network = "Zwei Zellen\nz X 2 2 \nc Y 55 3 \nz Y 2 8 \nc X 30 5 \nf \ns 50.0 \nr 4 \na 0.985 \n<<<\n";
const schedule = "X 2 *** 30 Y 40 . \n";

const web = browserAndServer();
let dir;
before(async () => {
  dir = mkdtempSync(join(tmpdir(), "zellnetz-files-"));
  writeFileSync(join(dir, "netz.txt"), network);
  writeFileSync(join(dir, "zeitplan.txt"), schedule);
});
after(async () => {
  rmSync(dir, { recursive: true, force: true });
});

function picture(cycles) {
  return batchPicture(cycles, { dir, options: ["--network", "netz.txt", "--schedule", "zeitplan.txt"] });
}

test("a description and a schedule chosen in the page show what the batch program draws", async () => {
  const opened = picture(0);
  const stepped = picture(6);
  const page = await web.browser.newPage();
  await page.goto(web.server.url + `index.html?size=${opened.width}x${opened.height}`);
  await idle(page);
  await (await page.$("#network")).uploadFile(join(dir, "netz.txt"));
  await page.waitForFunction(() => page.running && page.running.files.length == 1 && page.running.zn);
  await idle(page);
  await (await page.$("#schedule")).uploadFile(join(dir, "zeitplan.txt"));
  await page.waitForFunction(() => page.running && page.running.files.length == 2 && page.running.zn);
  await idle(page);
  let difference = firstDifference(await canvasPixels(page), opened.rgba, opened.width);
  assert.equal(difference, null, `after loading: ${difference}`);

  for (let k = 0; k < 6; ++k)
    await page.keyboard.press("Space");
  await idle(page);
  difference = firstDifference(await canvasPixels(page), stepped.rgba, stepped.width);
  assert.equal(difference, null, `after six cycles: ${difference}`);

  // The built-in network again, exactly as the window opens.
  await page.click("#builtin");
  await page.waitForFunction(() => page.running && page.running.files.length == 0 && page.running.zn);
  await idle(page);
  assert.equal(await page.title(), "Alzheimer-Demenz");
  await page.close();
});

test("two files dropped on the page run as the description and the schedule", async () => {
  const opened = picture(0);
  const page = await web.browser.newPage();
  await page.goto(web.server.url + `index.html?size=${opened.width}x${opened.height}`);
  await idle(page);
  // The schedule comes first: its name says what it is.
  await page.evaluate((net, sched) => {
    const dropped = new DataTransfer();
    dropped.items.add(new File([sched], "zeitplan.txt"));
    dropped.items.add(new File([net], "netz.txt"));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: dropped, bubbles: true }));
  }, network, schedule);
  await page.waitForFunction(() => page.running && page.running.files.length == 2 && page.running.zn);
  await idle(page);
  const difference = firstDifference(await canvasPixels(page), opened.rgba, opened.width);
  assert.equal(difference, null, `after the drop: ${difference}`);
  await page.close();
});

test("a description naming a missing cell shows the network-error banner, as the window does", async () => {
  writeFileSync(join(dir, "kaputt.txt"), "z A 1 1 \nc ZZ 55 \n<<<\n");
  const reference = referencePictures("640x480", ["key:space"], { network: join(dir, "kaputt.txt") });
  const page = await web.browser.newPage();
  await page.goto(web.server.url + "index.html?size=640x480");
  await idle(page);
  await (await page.$("#network")).uploadFile(join(dir, "kaputt.txt"));
  await page.waitForFunction(() => page.running && page.running.files.length == 1 && page.running.zn);
  await idle(page);
  await page.keyboard.press("Space");
  await idle(page);
  const difference = firstDifference(await canvasPixels(page), reference[1], 640);
  assert.equal(difference, null, `after Space: ${difference}`);
  await page.close();
});
