#!/usr/bin/env bash
# The NEURON export's benchmark on the generated network of 73,000 cells (1,000 copies of the
# built-in one): the cycle's time on NEURON on 1 and 4 ranks (cells skipping the clock where
# they may) beside zellnetz-batch's for the same network, NEURON's memory per cell on 4 ranks,
# and the statistical check below 100 % transmission: per cell kind, the firing counts of the
# 1,000 copies on NEURON against zellnetz's at the same percentage must agree, and at a wrong
# percentage must not. Prints n/a where NEURON or MPI is missing.
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/release/bin
batch=$bin/zellnetz-batch
copies=1000
cells=$((copies * 73))
percent=90
wrong_percent=85

not_available() {
    for name in neuron_cycle_us_73000_r1 neuron_cycle_us_73000_r4 batch_cycle_us_73000; do
        echo "$name: n/a us ($1)"
    done
    echo "neuron_mb_per_cell_r4: n/a MB"
    echo "batch_mb_per_cell_73000: n/a MB"
    echo "neuron_stats_check: n/a"
    exit 0
}

[ -x "$batch" ] || not_available "build first"
command -v mpirun >/dev/null && command -v nrnivmodl >/dev/null || not_available "no NEURON or MPI"
/usr/bin/python3 -c 'import neuron' 2>/dev/null || not_available "no python3-neuron"

mpi=(mpirun -n 4)
[ "$(id -u)" -eq 0 ] && mpi+=(--allow-run-as-root)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$batch" --make-network net.txt --make-schedule sched.txt --copies "$copies" || exit 1
"$batch" --export-neuron export --network net.txt --schedule sched.txt || exit 1
bash export/build.sh >build.log 2>&1 || { cat build.log >&2; exit 1; }
cycles=$(awk '$1 == "cycles" { print $2 }' export/run.txt)

seconds() { local start=$(date +%s%N); "$@" >/dev/null 2>&1 || return 1; echo $(( $(date +%s%N) - start )); }
best() { # best of three wall times in ns of the command
    local best="" t
    for _ in 1 2 3; do
        t=$(seconds "$@") || return 1
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

# zellnetz-batch: the whole run less the load alone.
full=$(best "$batch" --no-pacing --quiet --network net.txt --schedule sched.txt) || exit 1
load=$(best "$batch" --no-pacing --quiet --network net.txt --schedule sched.txt --cycles 0) || exit 1
batch_us=$(awk -v f="$full" -v l="$load" -v c="$cycles" 'BEGIN { printf "%.1f", (f - l) / 1000 / c }')
batch_mb=n/a
if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M -o batch-rss.txt "$batch" --no-pacing --quiet --network net.txt \
        --schedule sched.txt >/dev/null 2>&1 &&
        batch_mb=$(awk -v n="$cells" '{ printf "%.5f", $1 / 1024 / n }' batch-rss.txt)
fi

# NEURON: the run alone, as run.py measures it between the set-up and the gathering.
neuron_run() { # ranks command...: best run_s of three, and the peak memory of the last
    local best="" run
    for _ in 1 2 3; do
        "$@" --out spikes.csv --timing 2>timing.txt >/dev/null || { cat timing.txt >&2; return 1; }
        run=$(awk '$1 == "run_s:" { print $2 }' timing.txt)
        if [ -z "$best" ] || awk -v a="$run" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$run
        fi
    done
    echo "$best $(awk '$1 == "ranks_peak_rss_mb:" { print $2 }' timing.txt)"
}
read -r r1 _ < <(neuron_run /usr/bin/python3 export/run.py) || exit 1
read -r r4 mb4 < <(neuron_run "${mpi[@]}" /usr/bin/python3 export/run.py) || exit 1

awk -v s="$r1" -v c="$cycles" 'BEGIN { printf "neuron_cycle_us_73000_r1: %.1f us\n", s * 1e6 / c }'
awk -v s="$r4" -v c="$cycles" 'BEGIN { printf "neuron_cycle_us_73000_r4: %.1f us\n", s * 1e6 / c }'
echo "batch_cycle_us_73000: $batch_us us"
awk -v m="$mb4" -v n="$cells" 'BEGIN { printf "neuron_mb_per_cell_r4: %.5f MB\n", m / n }'
echo "batch_mb_per_cell_73000: $batch_mb MB"

# The statistical check, with zellnetz at the percentage and NEURON at it and at a wrong one.
"$batch" --no-pacing --quiet --network net.txt --schedule sched.txt --transmit-percent "$percent" \
    --spikes zellnetz.csv || exit 1
"${mpi[@]}" /usr/bin/python3 export/run.py --percent "$percent" --out right.csv >/dev/null 2>&1 || exit 1
"${mpi[@]}" /usr/bin/python3 export/run.py --percent "$wrong_percent" --out wrong.csv \
    >/dev/null 2>&1 || exit 1
/usr/bin/python3 - "$percent" "$wrong_percent" <<'EOF'
"""Per cell kind (the same cell in each copy), Welch's z of the mean firing count; the largest
|z| over the 73 kinds must stay below 4.5 (a false alarm about once in 2,000 checks) for the
right percentage and exceed it for the wrong one."""
import math
import sys

KINDS = 73
LIMIT = 4.5
cells = sum(1 for line in open("export/cells.txt") if line.startswith("cell "))


def counts_of(path):
    """Firings per cell id (its place in list order) from a spikes table "cycle,id,cell"."""
    lines = open(path, "rb").read().splitlines()
    column = lines[0].split(b",").index(b"id")
    counts = [0] * cells
    for line in lines[1:]:
        counts[int(line.split(b",")[column])] += 1
    return counts


def largest_z(a, b):
    worst = 0.0
    for kind in range(KINDS):
        x, y = a[kind::KINDS], b[kind::KINDS]
        mx, my = sum(x) / len(x), sum(y) / len(y)
        vx = sum((v - mx) ** 2 for v in x) / (len(x) - 1)
        vy = sum((v - my) ** 2 for v in y) / (len(y) - 1)
        error = math.sqrt(vx / len(x) + vy / len(y))
        z = (0.0 if mx == my else math.inf) if error == 0 else abs(mx - my) / error
        worst = max(worst, z)
    return worst


zellnetz = counts_of("zellnetz.csv")
right = largest_z(zellnetz, counts_of("right.csv"))
wrong = largest_z(zellnetz, counts_of("wrong.csv"))
print("neuron_stats_max_z_%s_percent: %.2f" % (sys.argv[1], right))
print("neuron_stats_max_z_%s_against_%s_percent: %.2f" % (sys.argv[2], sys.argv[1], wrong))
verdict = "pass" if right < LIMIT and wrong >= LIMIT else "FAIL"
print("neuron_stats_check: %s (limit %.1f)" % (verdict, LIMIT))
sys.exit(0 if verdict == "pass" else 1)
EOF
