// What the browser tests share: Debian's chromium started headless with a fresh profile, a static
// server on 127.0.0.1 for build/web, pages that fail a test when their Content-Security-Policy
// refuses anything, the canvas read back, the program's idle state, and the native reference
// pictures of the same steps (tools/session-pictures on the headless backend).
import { after, before } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { inflateSync } from "node:zlib";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve as serveFolder } from "../../scripts/serve-web.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, "../..");
export const webDir = join(root, "build/web");
export const toolDir = process.env.ZN_NATIVE_BIN || join(root, "build/release/bin");

// The browser on PATH (Debian's chromium); never one downloaded for the tests.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error("chromium not found on PATH: install the Debian package chromium");
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "zellnetz-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    // A page in a background tab would be throttled; the tests' page must run at full speed.
    "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
  ];
  // Chromium's sandbox cannot run as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, pipe: true,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async () => watchPolicy(await newPage());
  return browser;
}

// Every page notes what its Content-Security-Policy refused, from the document's
// securitypolicyviolation events and the console's reports; closing a page that had something
// refused fails the test, unless the test took the refusals first (refusals()).
async function watchPolicy(page) {
  const reported = [];
  page.on("console", (message) => {
    if (/Content Security Policy/i.test(message.text())) reported.push(message.text());
  });
  await page.evaluateOnNewDocument(() => {
    window.znRefused = [];
    document.addEventListener("securitypolicyviolation", (ev) => {
      window.znRefused.push(`${ev.violatedDirective} refused ${ev.blockedURI || "inline"}`);
    }, true);
  });
  page.znReported = reported;
  const close = page.close.bind(page);
  page.close = async (options) => {
    const left = await refusals(page);
    await close(options);
    assert.deepEqual(left, [], "the page's Content-Security-Policy refused something");
  };
  return page;
}

// What the page's policy has refused since the last call, from the document and the console.
export async function refusals(page) {
  const seen = await page.evaluate(() => window.znRefused.splice(0)).catch(() => []);
  return seen.concat(page.znReported.splice(0));
}

// The server of `make web-serve`, on 127.0.0.1 only.
export function serve(dir = webDir) {
  return serveFolder(dir);
}

// A browser and a server for the tests of the enclosing file or suite, started before them and
// ended after them; their fields are set once the tests run.
export function browserAndServer() {
  const shared = { browser: null, server: null };
  before(async () => {
    shared.browser = await launch();
    shared.server = await serve();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

// True once the program waits for input with nothing queued: every step sent has been handled
// and shown.
export async function idle(page, timeout = 20000) {
  await page.waitForFunction(
    () => { const zn = page.running && page.running.zn; return zn && zn.waiting && zn.queue.length == 0; },
    { timeout, polling: 5 });
}

// The canvas as RGBA bytes, read back through getImageData.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

// The pictures of the native headless window after opening and after each step.
export function referencePictures(size, steps, files = {}) {
  const dir = mkdtempSync(join(tmpdir(), "zellnetz-ref-"));
  try {
    const options = [];
    if (files.network) options.push("--network", files.network);
    if (files.schedule) options.push("--schedule", files.schedule);
    // The reader's protocol file lands in the scratch folder, not where the tests run.
    execFileSync(join(toolDir, "session-pictures"), [...options, size, dir, ...steps], { cwd: dir });
    return Array.from({ length: steps.length + 1 }, (_, k) => readFileSync(join(dir, `${k}.rgba`)));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The batch program's picture after so many cycles (the window's after as many Spaces), decoded,
// unpaced (the pause changes no pixel); options before the cycles (a description and a schedule)
// as they are, in the folder given.
export function batchPicture(cycles, { dir, options = [] } = {}) {
  const scratch = dir || mkdtempSync(join(tmpdir(), "zellnetz-batch-"));
  const png = join(scratch, `batch-${cycles}.png`);
  try {
    execFileSync(join(toolDir, "zellnetz-batch"), [...options, "--no-pacing", "--cycles", String(cycles), "--png", png],
                 { cwd: scratch });
    return decodePng(readFileSync(png));
  } finally {
    if (!dir)
      rmSync(scratch, { recursive: true, force: true });
  }
}

// Where two pictures of one size first differ, for a readable failure.
export function firstDifference(a, b, width) {
  if (a.length != b.length) return `sizes differ: ${a.length} and ${b.length} bytes`;
  for (let i = 0; i < a.length; i += 4) {
    if (a.readUInt32BE(i) != b.readUInt32BE(i)) {
      const p = i / 4;
      return `pixel (${p % width}, ${Math.floor(p / width)}): page ${a.subarray(i, i + 4).join(",")}` +
             ` native ${b.subarray(i, i + 4).join(",")}`;
    }
  }
  return null;
}

// An 8-bit RGB or RGBA PNG (what zellnetz-batch --png writes) as RGBA bytes and its size.
export function decodePng(bytes) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type == "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] != 8 || ![2, 6].includes(body[9]) || body[12] != 0)
        throw new Error("only 8-bit RGB or RGBA PNGs without interlacing");
      channels = body[9] == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
                  : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
      rows[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let k = 0; k < width * height; ++k)
    rows.copy(rgba, k * 4, k * channels, k * channels + 3);
  return { width, height, rgba };
}
