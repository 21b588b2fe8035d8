#!/usr/bin/env bash
# The browser version's figures from headless chromium (tests/web/bench.mjs): the first full
# picture after navigation, a run to the stop mark against its pacing pauses, a cycle picked on
# the timeline, the wasm's size.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$root/build/web/zellnetz.wasm" ] || [ ! -d "$root/tests/web/node_modules" ] ||
    ! command -v chromium >/dev/null; then
    echo "web_first_paint_ms: n/a ms (make web, scripts/bootstrap)"
    echo "web_run_ratio: n/a"
    echo "web_timeline_frame_ms: n/a ms"
    echo "web_wasm_kb: n/a kB"
    exit 0
fi
cd "$root/tests/web" && node bench.mjs
