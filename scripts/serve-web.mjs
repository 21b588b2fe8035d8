#!/usr/bin/env node
// Serves the browser version (build/web) on 127.0.0.1 only and prints its address; the browser
// tests use the same server. `make web-serve` runs it (PORT=8080 by default, 0 for any).
import { existsSync, readFileSync, realpathSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, extname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
};

// The regular file at the path, where it lies inside the folder once every link is followed;
// null for a folder, a missing file or anything that leads out of the folder.
function fileInside(top, file) {
  try {
    const real = realpathSync(file);
    return real.startsWith(top + "/") && statSync(real).isFile() ? real : null;
  } catch {
    return null;
  }
}

// Files of the folder only: nothing above it, no listing.
export function serve(dir, port = 0) {
  const top = realpathSync(resolve(dir));
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = fileInside(top, resolve(top, "." + (path.endsWith("/") ? path + "index.html" : path)));
    let body;
    try {
      body = file && readFileSync(file);
    } catch {
      body = null;
    }
    if (!body) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream" });
    response.end(body);
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      done(server);
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) == fileURLToPath(import.meta.url)) {
  const dir = resolve(dirname(fileURLToPath(import.meta.url)), "../build/web");
  if (!existsSync(resolve(dir, "index.html"))) {
    console.error("serve-web: build/web is not built; run make web");
    process.exit(1);
  }
  const server = await serve(dir, Number(process.env.PORT ?? 8080));
  console.log(`zellnetz in the browser: ${server.url}  (Ctrl-C ends)`);
}
