import { idle, launch, serve } from "./harness.mjs";
const browser = await launch(); const server = await serve();
for (let round = 0; round < 3; ++round) {
const page = await browser.newPage(); const lines = [];
page.on("console", (m) => lines.push(m.text()));
await page.goto(server.url + "index.html?timing&size=1280x1024"); await idle(page);
await page.evaluate(() => {
  const zn = page.running.zn; const port = zn.channel.port2; const orig = port.postMessage.bind(port);
  zn.stat = {n: 0, total: 0, max: 0};
  port.postMessage = (m) => { zn.t0 = performance.now(); orig(m); };
  const onm = zn.channel.port1.onmessage;
  zn.channel.port1.onmessage = (e) => { const d = performance.now() - zn.t0; zn.stat.n++; zn.stat.total += d; zn.stat.max = Math.max(zn.stat.max, d); onm(e); };
});
await page.keyboard.press("u"); await new Promise(r=>setTimeout(r,50)); await idle(page, 60000);
const stat = await page.evaluate(() => page.running.zn.stat);
await page.keyboard.press("Space"); await idle(page);
const f = (n) => Number((lines.find(l => l.startsWith(n + ":")) || " NaN").split(" ")[1]);
const run = f("run_ms"), pacing = f("pacing_ms"), present = f("run_present_ms");
console.log(`ratio ${(run/pacing).toFixed(3)} run ${run} pacing ${pacing} present ${present} yields ${stat.total.toFixed(0)} other ${(run-pacing-present-stat.total).toFixed(0)}`);
await page.close();
}
await browser.close(); server.close();
