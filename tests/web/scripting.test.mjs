// window.zellnetz as docs/web.md describes it: its values, its commands in turn with the keys, the
// answers for ids that name nothing, the range of goTo, and stop.
import { test } from "node:test";
import assert from "node:assert/strict";
import { browserAndServer, idle } from "./harness.mjs";
import { aa, expectBatchPicture, openPage } from "./builtin-page.mjs";

const web = browserAndServer();

test("the commands settle in turn with the keys, each with its cycle", async () => {
  const page = await openPage(web);
  const got = await page.evaluate(async () => {
    const z = window.zellnetz;
    const out = { start: [z.cycle, z.furthest] };
    // Queued one after the other before the first has run: each sees the state the one before
    // it left.
    const step = z.step();
    const run = z.runUntil({ cycle: 9 });
    const back = z.goTo(4);
    out.settled = await Promise.all([step, run, back]);
    out.after = [z.cycle, z.furthest];
    out.stop = await z.runUntilStop();
    out.afterStop = [z.cycle, z.furthest];
    return out;
  });
  assert.deepEqual(got, { start: [0, 0], settled: [0, 9, 4], after: [4, 10], stop: 1000, afterStop: [1001, 1001] });
  await expectBatchPicture(page, 1001, "after runUntilStop");
  await page.close();
});

test("ids that name nothing give null, goTo out of range rejects with a RangeError", async () => {
  const page = await openPage(web);
  const got = await page.evaluate(async (lastCell) => {
    const z = window.zellnetz;
    const nothing = [-1, 135, 1.5, "3", null, undefined, NaN, 2 ** 40].map((id) => [z.cell(id), z.synapse(id), z.pin(id), z.unpin(id)]);
    const rejected = async (p) => p.then(() => "resolved", (e) => e.constructor.name);
    await z.step();
    return {
      nothing,
      cells: [z.cell(lastCell).name, z.synapse(134).id, z.synapse(135)],
      at: [z.cell(z.at(26, 146).cell).name, z.at(700, 1000), z.at(-5, 3), z.at(Infinity, 0)],
      goTo: [await rejected(z.goTo(2)), await rejected(z.goTo(-1)), await rejected(z.goTo(0.5)), await z.goTo(1), await z.goTo(0)],
      runUntil: [await z.runUntil({ cell: 73, fires: true }), await z.runUntil({ cell: -2, potential: 3 }),
                 await rejected(z.runUntil({})), await rejected(z.runUntil({ cell: 2 })),
                 await rejected(z.runUntil({ cell: 2, potential: NaN })), await rejected(z.runUntil(null))],
      cycle: z.cycle,
    };
  }, aa);
  assert.deepEqual(got.nothing, Array(8).fill([null, null, null, null]));
  assert.deepEqual(got.cells, ["AA", 134, null]);
  assert.deepEqual(got.at, ["st", null, null, null]);
  assert.deepEqual(got.goTo, ["RangeError", "RangeError", "RangeError", 1, 0]);
  assert.deepEqual(got.runUntil, [null, null, "TypeError", "TypeError", "TypeError", "TypeError"]);
  assert.equal(got.cycle, 0);
  await page.close();
});

test("a synapse's weights, a cell's firings and the pinned cells", async () => {
  const page = await openPage(web);
  const got = await page.evaluate(async (aaId) => {
    const z = window.zellnetz;
    await z.runUntil({ cycle: 39 });
    const self = z.cell(aaId).out.find((s) => s.target == aaId);
    const synapse = z.synapse(self.id);
    return {
      firings: z.cell(aaId).firings,
      self: [self.w, self.d, self.countdown, synapse.weights.length, synapse.weights.every((w) => w == 55)],
      pins: [z.pin(aaId), z.pin(3), z.pin(aaId), z.pinned, z.unpin(3), z.unpin(5), z.pinned],
    };
  }, aa);
  // AA fires in cycle 1, and each spike to itself (delay 18) brings it back 19 cycles later.
  assert.deepEqual(got.firings, [1, 20, 39]);
  // After firing in cycle 39 its spike counts down from 19 by one in that cycle's transmission.
  assert.deepEqual(got.self, [55, 18, 18, 40, true]);
  assert.deepEqual(got.pins, [[aa], [aa, 3], [aa, 3], [aa, 3], [aa], [aa], [aa]]);
  await page.close();
});

test("stop ends a run after its cycle and keeps queued runs from starting", async () => {
  const page = await openPage(web);
  const got = await page.evaluate(async () => {
    const z = window.zellnetz;
    const st = z.at(26, 146).cell;
    // st fires once, in cycle 11: a run until it fires again ends only by stop().
    const first = z.runUntil({ cell: st, fires: true });
    const second = z.runUntil({ cell: st, fires: true });
    const queued = z.runUntil({ cycle: 5000 });
    const stopped = await new Promise((done) => setTimeout(async () => {
      const before = z.cycle;
      await z.stop();
      done([before, z.cycle]);
    }, 300));
    return { first: await first, stopped, second: await second, queued: await queued, cycle: z.cycle };
  });
  assert.equal(got.first, 11);
  assert.equal(got.second, null);
  assert.equal(got.queued, null);
  const [before, after] = got.stopped;
  assert.ok(before > 12 && after >= before && after <= before + 1, `stopped from ${before} at ${after}`);
  assert.equal(got.cycle, after);
  await idle(page);
  await expectBatchPicture(page, after, "after stop");
  await page.close();
});
