// What the browser tests share: Debian's chromium started headless with a fresh profile, a static
// server on 127.0.0.1 for build/web, the canvas read back, the program's idle state, and the
// native reference pictures of the same steps (tools/session-pictures on the headless backend).
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, resolve, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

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
    "--allow-file-access-from-files",
  ];
  // Chromium's sandbox cannot run as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, pipe: true,
    ignoreDefaultArgs: ["--enable-automation"],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
};

// Serves the files of one folder, nothing above it, on 127.0.0.1 only.
export function serve(dir = webDir) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = resolve(dir, "." + (path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(resolve(dir) + "/") || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream" });
    response.end(readFileSync(file));
  });
  return new Promise((done) => {
    server.listen(0, "127.0.0.1", () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      done(server);
    });
  });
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
    execFileSync(join(toolDir, "session-pictures"), [...options, size, dir, ...steps]);
    return Array.from({ length: steps.length + 1 }, (_, k) => readFileSync(join(dir, `${k}.rgba`)));
  } finally {
    rmSync(dir, { recursive: true, force: true });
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
