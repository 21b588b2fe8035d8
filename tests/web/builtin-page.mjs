// What the tests of the inspector, the timeline and window.zellnetz share: the built-in network on
// a canvas of the batch program's size, its pictures after so many cycles, and the page's panel
// read back.
import assert from "node:assert/strict";
import { batchPicture, canvasPixels, firstDifference, idle } from "./harness.mjs";

export const width = 1280;
export const height = 1024;

// The cells of the built-in network the tests work with, where the grid puts them (x = 10 + 8
// column, y = 20 + 18 row): st (row 7, column 2), stimulated in cycle 10 and by nothing else; gko
// (row 1, column 5); AA, the first cell of the description and so the last id, off the grid.
export const st = { x: 26, y: 146 };
export const gko = { x: 50, y: 38 };
export const aa = 72;

export async function openPage(web, { touch = false } = {}) {
  const page = await web.browser.newPage();
  await page.setViewport({ width: width + 320, height: height + 130, hasTouch: touch });
  await page.goto(web.server.url + `index.html?size=${width}x${height}`);
  await page.evaluate(() => window.zellnetz.ready);
  await idle(page);
  return page;
}

// A point of the canvas in the page, at the middle of the pixel.
export async function onCanvas(page, { x, y }) {
  const r = await page.$eval("#canvas", (c) => { const b = c.getBoundingClientRect(); return [b.left, b.top]; });
  return [r[0] + x + 0.5, r[1] + y + 0.5];
}

// The panel once it shows this title: its fields, and its tables of synapses as rows of texts.
export async function panel(page, title) {
  await page.waitForFunction((t) => {
    const h = document.getElementById("detail-title");
    return h && h.textContent == t;
  }, { timeout: 5000 }, title);
  return page.evaluate(() => {
    const body = document.getElementById("detail-body");
    const fields = {};
    for (const row of body.querySelectorAll(".fields tr"))
      fields[row.querySelector("th").textContent] = row.querySelector("td").textContent;
    const tables = Array.from(body.querySelectorAll("table.synapses"),
                              (t) => Array.from(t.tBodies[0].rows, (r) => Array.from(r.cells, (c) => c.textContent)));
    return { fields, incoming: tables[0], outgoing: tables[1] };
  });
}

// The panel after the frame that follows a change.
export async function nextFrame(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

const pictures = new Map();

// The canvas is the batch program's picture after so many cycles, pixel for pixel.
export async function expectBatchPicture(page, cycles, when) {
  if (!pictures.has(cycles))
    pictures.set(cycles, batchPicture(cycles).rgba);
  const difference = firstDifference(await canvasPixels(page), pictures.get(cycles), width);
  assert.equal(difference, null, `${when}: against zellnetz-batch --cycles ${cycles}: ${difference}`);
}

export async function cycle(page) {
  return page.evaluate(() => window.zellnetz.cycle);
}
