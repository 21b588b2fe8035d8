#!/usr/bin/env bash
# zellnetz against its Brian2 peer (bench/peer): checks that the peer fires as zellnetz does and
# prints the ratios of their times per cycle, "peer_ratio_SIZE" (one thread each) and
# "peer_ratio_730000_t8" (eight threads each). The peer's compiled projects are kept in
# build/peer; without Brian2 (Debian python3-brian) the figures are n/a.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
python=/usr/bin/python3

not_available() {
    for size in 73 7300 73000 730000 730000_t8; do
        echo "peer_ratio_$size: n/a ($1)"
    done
    exit 0
}

[ -x "$python" ] && "$python" -c 'import brian2' 2>/dev/null || not_available "python3-brian missing"
for tool in zellnetz-batch zn-peer-export; do
    [ -x "$build/bin/$tool" ] || not_available "$tool not built"
done

exec "$python" "$root/bench/peer/bench.py" --batch "$build/bin/zellnetz-batch" \
    --export "$build/bin/zn-peer-export" --build "$build" --work "$root/build/peer"
