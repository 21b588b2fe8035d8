#!/usr/bin/env python3
"""Reads the CSV tables of zellnetz-batch back as data tools do: Python's csv module and awk.

Usage: csv_readback.py ZELLNETZ_BATCH
"""
import csv
import os
import subprocess
import sys
import tempfile


def run(program, *arguments):
    subprocess.run([program, "--no-pacing", *arguments], check=True)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    assert b"\r" not in data, f"{path}: carriage return in a line end"
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def awk(program, path):
    return subprocess.run(["awk", "-F,", program, path], check=True, capture_output=True,
                          text=True).stdout


def built_in(program):
    run(program, "--spikes", "spikes.csv", "--cells", "cells.csv", "--counts", "counts.csv",
        "--trace", "trace.csv", "--trace-every", "100", "--trace-cells", "AA,st")
    cells = read("cells.csv")
    spikes = read("spikes.csv")
    counts = read("counts.csv")
    trace = read("trace.csv")
    assert len(cells) == 73, len(cells)
    assert [int(c["id"]) for c in cells] == list(range(73))
    names = {c["id"]: c["name"] for c in cells}
    # Every spike joins the cells table on its id, with the same name.
    assert spikes, "no spikes"
    for s in spikes:
        assert names[s["id"]] == s["cell"], s
    # The counts are the spike rows per cell.
    per_id = {}
    for s in spikes:
        per_id[s["id"]] = per_id.get(s["id"], 0) + 1
    cycles = 1001
    for c in counts:
        assert int(c["firings"]) == per_id.get(c["id"], 0), c
        assert abs(float(c["per1000cycles"]) - int(c["firings"]) * 1000 / cycles) < 1e-9, c
    # Cycles 0, 100, ..., 1000 for the two traced cells.
    assert len(trace) == 11 * 2, len(trace)
    assert {t["cell"] for t in trace} == {"AA", "st"}
    assert sorted({int(t["cycle"]) for t in trace}) == list(range(0, 1001, 100))
    # awk splits on the comma as well: the cell is the third field of a spike row.
    aa = sum(1 for s in spikes if s["cell"] == "AA")
    assert aa > 0
    assert awk('$3=="AA"', "spikes.csv").count("\n") == aa
    assert awk("NF != 3", "spikes.csv") == ""
    assert awk('NR > 1 && $2 == "AA" { print $1 }', "cells.csv") == "72\n"


def own_names(program):
    # Names with a comma, a quote and a Windows-1252 byte (0xF6, o umlaut).
    with open("net.txt", "wb") as f:
        f.write(b"z q\"x 2 3 \ns 99 \nz \xf6l 1 3 \ns 30 \nz a,b \n<<<\n")
    with open("sched.txt", "wb") as f:
        f.write(b"q\"x 2 . \n")
    run(program, "--network", "net.txt", "--schedule", "sched.txt", "--cycles", "5",
        "--spikes", "spikes.csv", "--cells", "cells.csv")
    cells = read("cells.csv")
    assert [c["name"] for c in cells] == ["a,b", "\u00f6l", "q\"x"], cells
    assert cells[0]["threshold"] == "" and cells[1]["threshold"] == "30"
    spikes = read("spikes.csv")
    assert {s["cell"] for s in spikes} == {"a,b", "q\"x"}, spikes
    assert awk('$2=="\u00f6l" { print $1 }', "cells.csv") == "1\n"


def main():
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        os.chdir(folder)
        built_in(program)
        own_names(program)
    print("csv_readback: the tables read back with csv and awk")


if __name__ == "__main__":
    main()
