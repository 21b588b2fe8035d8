// The page's server: 127.0.0.1 only, the files of build/web and nothing above them.
import { test } from "node:test";
import assert from "node:assert/strict";
import { request } from "node:http";
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serve } from "../../scripts/serve-web.mjs";

function get(url, path) {
  return new Promise((done, fail) => {
    const u = new URL(url);
    request({ host: u.hostname, port: u.port, path }, (response) => {
      response.resume();
      done([response.statusCode, response.headers["content-type"]]);
    }).on("error", fail).end();
  });
}

test("serves the folder's files on 127.0.0.1 and nothing outside the folder", async () => {
  const top = mkdtempSync(join(tmpdir(), "zellnetz-serve-"));
  mkdirSync(join(top, "web"));
  writeFileSync(join(top, "web", "index.html"), "<p>");
  writeFileSync(join(top, "web", "zellnetz.wasm"), "\0asm");
  writeFileSync(join(top, "secret.txt"), "no");
  mkdirSync(join(top, "web", "folder"));
  symlinkSync(join(top, "secret.txt"), join(top, "web", "link.txt"));
  symlinkSync(top, join(top, "web", "up"));
  const server = await serve(join(top, "web"));
  try {
    assert.equal(server.address().address, "127.0.0.1");
    assert.deepEqual(await get(server.url, "/"), [200, "text/html; charset=utf-8"]);
    assert.deepEqual(await get(server.url, "/zellnetz.wasm"), [200, "application/wasm"]);
    for (const path of ["/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/nothing", "/%zz",
                        "/%00", "//../secret.txt", "/folder/../../secret.txt", "/up%2fsecret.txt"])
      assert.notEqual((await get(server.url, path))[0], 200, path);
    // A folder, with or without its slash, and links that lead out of the folder are not found;
    // the server stays up for the next request.
    for (const path of ["/folder", "/folder/", "/link.txt", "/up/secret.txt"])
      assert.equal((await get(server.url, path))[0], 404, path);
    assert.equal((await get(server.url, "/"))[0], 200);
  } finally {
    server.close();
    rmSync(top, { recursive: true, force: true });
  }
});
