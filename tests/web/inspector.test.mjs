// The inspector beside the canvas: the values of a cell under the pointer as worked out from the
// built-in network and schedule, pinned cells with their outlines on the layer over the canvas,
// runs until a cell fires or reaches a potential, the live region, and the canvas's keys.
import { test } from "node:test";
import assert from "node:assert/strict";
import { browserAndServer, canvasPixels, firstDifference, idle, referencePictures } from "./harness.mjs";
import { aa, cycle, expectBatchPicture, gko, height, nextFrame, onCanvas, openPage, panel, st, width } from "./builtin-page.mjs";

const web = browserAndServer();

// st has threshold 50, refractory period 4, decay 0.985 and four synapses (weight 12, delay 2) to
// snp, sde, sd1 and st1, newest first. The stimulus of cycle 10 sets it to 50 + 10 = 60; it fires
// in cycle 11: potential 0, refractory count 4, and each synapse a spike with countdown 2 + 1 = 3,
// which the transmission of cycle 11 brings down to 2: it arrives in cycle 13.
test("hovering over a cell shows its values, after each cycle", async () => {
  const page = await openPage(web);
  assert.equal(await page.evaluate(() => window.zellnetz.runUntil({ cycle: 10 })), 10);
  await idle(page);
  await page.mouse.move(...(await onCanvas(page, st)));
  let shown = await panel(page, "Zelle st");
  assert.deepEqual(shown.fields, {
    "Potential": "60", "Schwelle s": "50", "Refraktärzeit r": "4", "davon übrig": "0", "a": "0,985",
    "v / vRest": "0 / 0", "g / h": "1 / 0", "Gefeuert": "noch nie",
  });
  assert.deepEqual(shown.incoming, []);
  const synapses = (countdown) => ["st1", "sd1", "sde", "snp"].map((to) => [to, "12", "2", countdown]);
  assert.deepEqual(shown.outgoing, synapses("0"));

  await page.keyboard.press("Space");
  await idle(page);
  await page.waitForFunction(() => document.querySelector("#detail-body .fields td").textContent == "0");
  shown = await panel(page, "Zelle st");
  assert.equal(shown.fields["davon übrig"], "4");
  assert.equal(shown.fields["Gefeuert"], "1-mal, in Zyklus 11");
  assert.deepEqual(shown.outgoing, synapses("2"));

  // The first of st's targets sees the spike in flight and when it arrives.
  const arrivals = await page.evaluate(() => {
    const z = window.zellnetz;
    const id = z.at(26, 146).cell;
    const target = z.cell(z.cell(id).out[0].target);
    return [target.name, target.in.find((s) => s.source == id).arrivals];
  });
  assert.deepEqual(arrivals, ["st1", [13]]);

  // The gauge of st -> st1 sits at the middle of its line: st1 is at row 29, column 10, so at
  // (90, 542), and the middle at ((26 + 90) / 2, (146 + 542) / 2).
  await page.mouse.move(...(await onCanvas(page, { x: 58, y: 344 })));
  shown = await panel(page, "Synapse st \u2192 st1");
  assert.deepEqual(shown.fields, { "w": "12", "d": "2", "i": "1", "m": "12", "l": "-1", "Countdown": "2",
                                   "Ankunft": "Zyklus 13" });
  await page.close();
});

test("two cells pinned are listed with their potentials and outlined over the canvas alone", async () => {
  const reference = referencePictures(`${width}x${height}`, ["key:space", `click:${st.x},${st.y}`, `click:${gko.x},${gko.y}`]);
  const page = await openPage(web);
  await page.keyboard.press("Space");
  for (const cell of [st, gko]) {
    await page.mouse.click(...(await onCanvas(page, cell)));
    await idle(page);
  }
  await nextFrame(page);
  const pins = await page.evaluate(() => ({
    pinned: window.zellnetz.pinned.map((id) => window.zellnetz.cell(id).name),
    listed: Array.from(document.querySelectorAll("#pin-list li"),
                       (li) => [li.querySelector(".pin-name").textContent, li.querySelector(".pin-potential").textContent]),
  }));
  assert.deepEqual(pins.pinned, ["st", "gko"]);
  assert.deepEqual(pins.listed, [["st", "0"], ["gko", "0"]]);
  // The outlines lie on the layer over the canvas, just outside each circle (radius 16); the
  // canvas itself is the window's picture after the same Space and clicks.
  const ring = await page.evaluate((cells) => {
    const g = document.getElementById("overlay").getContext("2d");
    return cells.map((c) => [g.getImageData(c.x + 19, c.y, 1, 1).data[3], g.getImageData(c.x, c.y, 1, 1).data[3]]);
  }, [st, gko]);
  assert.deepEqual(ring.map(([edge, middle]) => [edge > 0, middle]), [[true, 0], [true, 0]]);
  assert.equal(firstDifference(await canvasPixels(page), reference[3], width), null);

  // The panel stays on the cell pinned last when the pointer leaves the canvas.
  await page.mouse.move(width + 100, 10);
  await panel(page, "Zelle gko");
  await page.click("#pin-list li:first-child .unpin");
  await nextFrame(page);
  assert.deepEqual(await page.evaluate(() => window.zellnetz.pinned.map((id) => window.zellnetz.cell(id).name)), ["gko"]);
  assert.deepEqual(await page.$$eval("#pin-list .pin-name", (b) => b.map((e) => e.textContent)), ["gko"]);
  await page.close();
});

// st fires in cycle 11, the cycle after its stimulus; AA, stimulated in cycle 0, fires in cycle 1
// and sends itself a spike of weight 55 (delay 18): it arrives in cycle 19, brings AA to 55 and
// AA fires again in cycle 20. Nothing stimulates st again: a run until it fires once more ends
// only by Escape or Stopp.
test("run until this cell fires, or reaches a potential, stops at the right cycle", async () => {
  const page = await openPage(web);
  await page.mouse.move(...(await onCanvas(page, st)));
  await panel(page, "Zelle st");
  await page.mouse.move(width + 100, 10);
  await page.click("#until-fires");
  await page.waitForFunction(() => document.getElementById("run-result").textContent == "st feuert in Zyklus 11.");
  assert.equal(await cycle(page), 12);
  await idle(page);
  await expectBatchPicture(page, 12, "after the run until st fires");

  const runs = await page.evaluate(async (id) => {
    const z = window.zellnetz;
    const name = z.cell(id).name;
    await z.goTo(2);
    const potential = await z.runUntil({ cell: id, potential: 55 });
    const fires = await z.runUntil({ cell: id, fires: true });
    return [name, potential, fires, z.cycle];
  }, aa);
  assert.deepEqual(runs, ["AA", 19, 20, 21]);

  await page.mouse.move(...(await onCanvas(page, st)));
  await panel(page, "Zelle st");
  await page.mouse.move(width + 100, 10);
  await page.click("#until-fires");
  await page.waitForFunction(() => !page.running.zn.waiting && !document.getElementById("stop").disabled,
                             { polling: 1 });
  const during = await page.evaluate(() => [getComputedStyle(document.getElementById("canvas")).cursor,
                                            document.getElementById("stop").disabled]);
  assert.deepEqual(during, ["wait", false]);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => /^Angehalten nach Zyklus \d+\.$/.test(document.getElementById("run-result").textContent));
  await idle(page);
  const stopped = await cycle(page);
  assert.equal(await page.$eval("#run-result", (e) => e.textContent), `Angehalten nach Zyklus ${stopped - 1}.`);
  assert.ok(stopped > 21, `the run ran on: it stopped at ${stopped}`);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("canvas")).cursor), "default");
  await expectBatchPicture(page, stopped, "after Escape");

  // The same with the Stopp button, and a run to a cycle from the timeline.
  const run = page.evaluate(() => window.zellnetz.runUntil({ cell: window.zellnetz.at(26, 146).cell, fires: true }));
  await page.waitForFunction(() => !document.getElementById("stop").disabled);
  await page.click("#stop");
  assert.equal(await run, null);
  await idle(page);
  await page.evaluate(() => window.zellnetz.goTo(0));
  await page.type("#run-to", "30");
  await page.click("#run-to-go");
  await page.waitForFunction(() => document.getElementById("run-result").textContent == "Zyklus 30 ist gelaufen.");
  assert.equal(await cycle(page), 31);
  await page.close();
});

test("the live region says the cycle and which cells fired in it", async () => {
  const page = await openPage(web);
  const said = () => page.$eval("#announce", (e) => e.textContent);
  await page.waitForFunction(() => document.getElementById("announce").textContent != "");
  assert.equal(await said(), "Start, noch kein Zyklus gelaufen.");
  await page.keyboard.press("Space");
  await page.waitForFunction(() => document.getElementById("announce").textContent.startsWith("Zyklus 0"));
  assert.equal(await said(), "Zyklus 0: keine Zelle gefeuert.");
  await page.keyboard.press("Space");
  await page.waitForFunction(() => document.getElementById("announce").textContent.startsWith("Zyklus 1"));
  assert.equal(await said(), "Zyklus 1: AA gefeuert.");
  await page.close();
});

// Space, u and q on the canvas do what they do in the window, after the inspector and the
// timeline were used; Escape leaves a run typed on the canvas alone.
test("the canvas's keys keep their meanings", async () => {
  const page = await openPage(web);
  await page.evaluate(async () => {
    await window.zellnetz.runUntil({ cycle: 40 });
    window.zellnetz.pin(3);
    await window.zellnetz.goTo(15);
  });
  await page.mouse.move(...(await onCanvas(page, st)));
  await page.focus("#canvas");
  await page.keyboard.press("Space");
  await idle(page);
  assert.equal(await cycle(page), 16);
  await expectBatchPicture(page, 16, "after going back to 15 and a Space");
  await page.keyboard.press("u");
  await page.keyboard.press("Escape");
  await idle(page, 60000);
  // The schedule's stop mark: after cycle 1000.
  assert.equal(await cycle(page), 1001);
  await expectBatchPicture(page, 1001, "after u");
  await page.keyboard.press("q");
  await page.waitForFunction(() => document.body.dataset.ended === "0");
  assert.deepEqual(await page.evaluate(() => [window.zellnetz.cycle, window.zellnetz.cell(0)]), [null, null]);
  assert.equal(await page.evaluate(() => window.zellnetz.step()), null);
  await page.close();
});
