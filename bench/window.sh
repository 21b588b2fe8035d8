#!/usr/bin/env bash
# The window benchmark: the real program under X runs "u" to the end of the schedule; prints the
# run's wall time against the pacing pauses made within it, the time to the first drawn window and the
# peak memory. Without a display it starts its own Xvfb, or prints n/a when it cannot.
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
program=${ZELLNETZ_PROGRAM:-$root/build/release/bin/zellnetz}

not_available() {
    echo "window_run_ratio: n/a ($1)"
    echo "first_window_ms: n/a ms"
    echo "peak_rss_mb: n/a MB"
    exit 0
}

if [ -z "${DISPLAY:-}" ]; then
    if command -v xvfb-run >/dev/null && [ -z "${ZN_BENCH_UNDER_XVFB:-}" ]; then
        ZN_BENCH_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
    fi
    not_available "no display"
fi
command -v xdotool >/dev/null || not_available "xdotool missing"
[ -x "$program" ] || not_available "$program not built"

work=$(mktemp -d)
trap '[ -n "${ZN_BENCH_KEEP:-}" ] && cat "$timing" >&2; rm -rf "$work"' EXIT
timing=$work/timing.txt

# The first line of the timing file with this name, its value only.
figure() { awk -v n="$1:" '$1 == n { print $2; exit }' "$timing"; }
wait_for() {
    for _ in $(seq 1 600); do
        [ -n "$(figure "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}

start_us=$(date +%s%6N)
(cd "$work" && ZELLNETZ_TIMING=1 exec "$program" 2>"$timing") &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[ -n "$window" ] || { kill "$pid" 2>/dev/null; not_available "no window"; }
xdotool windowfocus --sync "$window"
wait_for first_present_epoch_us || { kill "$pid"; not_available "no first present"; }

xdotool type u
wait_for pacing_ms || { kill "$pid"; not_available "the run did not end"; }
xdotool type q
wait "$pid"

first_us=$(figure first_present_epoch_us)
run_ms=$(figure run_ms)
pacing_ms=$(figure pacing_ms)
presents=$(figure run_presents)
present_ms=$(figure run_present_ms)
peak_kb=$(figure peak_rss_kb)

awk -v r="$run_ms" -v p="$pacing_ms" -v n="$presents" -v q="$present_ms" -v f="$first_us" -v s="$start_us" \
    -v m="$peak_kb" 'BEGIN {
    printf "window_run_ms: %.1f ms\n", r
    printf "window_pacing_ms: %.1f ms\n", p
    printf "window_run_presents: %d\n", n
    printf "window_run_present_ms: %.1f ms\n", q
    printf "window_run_ratio: %.3f\n", r / p
    printf "first_window_ms: %.1f ms\n", (f - s) / 1000
    printf "peak_rss_mb: %.1f MB\n", m / 1024
}'
