#!/usr/bin/env bash
# The Python module's figures (make python builds it, make bench runs this):
#   python_step_overhead_us  one sim.step() on the built-in network less the cycle itself: the
#                            time a step() takes in a loop, less the loop's own time, less the
#                            time per cycle of one sim.run() over as many cycles (the window not
#                            drawn: its 40 us would swamp the difference; the call is the same)
#   python_run_ratio_73000   sim.run(1001) on the generated 73,000 cells over zellnetz-batch
#                            --cycles 1001 (its run less its run of no cycle), one thread each,
#                            in processor time
#   python_import_ms         import zellnetz in a started interpreter
# The first and last are the best of several rounds, the ratio a ratio of medians. Prints n/a
# when the module or the program is not built.
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
module=$root/build/package/python
batch=$root/build/release/bin/zellnetz-batch

if [ ! -d "$module/zellnetz" ] || [ ! -x "$batch" ]; then
    for name in python_step_overhead_us python_run_ratio_73000 python_import_ms; do
        echo "$name: n/a (make python and make build first)"
    done
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$batch" --make-network net.txt --make-schedule sched.txt --copies 1000 || exit 1

PYTHONPATH=$module /usr/bin/python3 - "$batch" <<'PY'
import os
import statistics
import subprocess
import sys
import time

import zellnetz

batch = sys.argv[1]
ROUNDS = 7


def seconds(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def step_overhead(cycles=200_000):
    best_step = best_run = best_loop = float("inf")
    for _ in range(ROUNDS):
        stepped = zellnetz.Simulation(zellnetz.Network.builtin(), window=False)
        step = stepped.step

        def steps():
            for _ in range(cycles):
                step()

        def loop():
            for _ in range(cycles):
                pass

        ran = zellnetz.Simulation(zellnetz.Network.builtin(), window=False)
        best_step = min(best_step, seconds(steps))
        best_loop = min(best_loop, seconds(loop))
        best_run = min(best_run, seconds(lambda: ran.run(cycles)))
    return (best_step - best_loop - best_run) / cycles * 1e6


def run_ratio(cycles=1001):
    """On processor time, not the clock's, over more rounds, their medians: a cycle here
    takes about 50 us, and the processes' start and load (about 70 ms) and the machine's other
    work vary by more than the difference looked for (the least of each moves more)."""
    net = zellnetz.Network.from_file("net.txt")
    schedule = zellnetz.Schedule.from_file("sched.txt")

    def batch_run(n):
        process = subprocess.Popen(
            [batch, "--network", "net.txt", "--schedule", "sched.txt", "--no-pacing", "--quiet",
             "--threads", "1", "--cycles", str(n)])
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        assert process.returncode == 0, f"zellnetz-batch ended with {process.returncode}"
        return usage.ru_utime + usage.ru_stime

    def python_run():
        sim = zellnetz.Simulation(net, schedule, threads=1)
        start = time.thread_time()
        sim.run(cycles)
        return time.thread_time() - start

    python, runs, starts = [], [], []
    for _ in range(6 * ROUNDS):
        python.append(python_run())
        runs.append(batch_run(cycles))
        starts.append(batch_run(0))
    median = statistics.median
    return median(python) / (median(runs) - median(starts))


def import_ms():
    program = ("import time; start = time.perf_counter(); import zellnetz; "
               "print(time.perf_counter() - start)")
    return min(float(subprocess.run([sys.executable, "-c", program], check=True,
                                    capture_output=True, text=True).stdout)
               for _ in range(ROUNDS)) * 1e3


print(f"python_step_overhead_us: {step_overhead():.3f} us")
print(f"python_run_ratio_73000: {run_ratio():.3f}")
print(f"python_import_ms: {import_ms():.1f} ms")
PY
