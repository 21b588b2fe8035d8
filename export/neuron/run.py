#!/usr/bin/python3
"""Runs an exported zellnetz network on NEURON, on one rank or many:

    mpirun -n K /usr/bin/python3 run.py --out spikes.csv [--trace trace.csv]

Each rank reads only its own cells (a block of gids, which are the cells' places in list order)
and the synapses that end on them. The firing record and the trace are gathered on rank 0 and
written in list order, in the formats of zellnetz-batch's --spikes and --trace.
"""

import argparse
import ctypes
import math
import os
import resource
import sys
import time

from neuron import h


def join_mpi():
    """Under mpirun every process joins the one MPI run (without this each would run alone).
    NEURON announces the number of processes on standard output, which may carry the record:
    that line goes to /dev/null."""
    sys.stdout.flush()
    saved = os.dup(1)
    silent = os.open(os.devnull, os.O_WRONLY)
    os.dup2(silent, 1)
    try:
        h.nrnmpi_init()
        ctypes.CDLL(None).fflush(None)
    finally:
        os.dup2(saved, 1)
        os.close(saved)
        os.close(silent)


join_mpi()

HERE = os.path.dirname(os.path.abspath(__file__))
INDEX_ENTRY = 21  # 20 digits and a line end per entry of cells.idx

# The phases of cycle c, in ms after c (the arrival offsets lie in [0, 0.09)).
STIMULUS_PHASE = 0.3
REACH_DELAY = 0.8
CATCH_UP_PHASE = 0.995
STOP_PHASE = 0.998
OFFSET_SPAN = 0.09

# The weight vector's places, as in zncell.mod.
W, D, I, M, L, NEWER, OFFSET, KIND, SENT, PENDING, PLACE = range(11)
SYNAPSE, STIMULUS, CATCH_UP = 0.0, 1.0, 2.0


def parse_arguments():
    parser = argparse.ArgumentParser(
        description="Run an exported zellnetz network on NEURON (under mpirun for many ranks).",
        epilog="Below 100 %% transmission every spike's advance is drawn from a counter-based "
        "hash of the seed, the synapse's place and the spike's number: the record is the same on "
        "any number of ranks and agrees with zellnetz in distribution, not spike for spike.")
    parser.add_argument("--out", required=True, help="firing record (CSV), e.g. spikes.csv")
    parser.add_argument("--trace", help="potential and refractory countdown of every cell "
                        "after every cycle (CSV), e.g. trace.csv")
    parser.add_argument("--clocked", action="store_true",
                        help="run every cell on the clock, none skipping cycles")
    parser.add_argument("--seed", type=int, help="seed of the draws below 100 %% (default: "
                        "the exported one)")
    parser.add_argument("--percent", type=int, help="transmission percentage (default: the "
                        "exported one)")
    parser.add_argument("--timing", action="store_true", help="print the seconds of the setup "
                        "and of the run and the ranks' peak memory on standard error")
    return parser.parse_args()


def real_text(x):
    """The shortest text that reads back as x, as C++'s std::to_chars writes it: fixed or
    scientific, whichever is shorter, fixed on a tie."""
    if math.isnan(x):
        return "-nan" if math.copysign(1.0, x) < 0 else "nan"
    if math.isinf(x):
        return "inf" if x > 0 else "-inf"
    sign = "-" if math.copysign(1.0, x) < 0 else ""
    mantissa, _, exponent = repr(abs(x)).partition("e")
    whole, _, fraction = mantissa.partition(".")
    digits = (whole + fraction).lstrip("0")
    # The value is 0.digits times 10 ** point.
    point = len(whole) + (int(exponent) if exponent else 0) - (len(whole + fraction)
                                                                - len(digits))
    digits = digits.rstrip("0")
    if not digits:
        return sign + "0"
    if point <= 0:
        fixed = "0." + "0" * -point + digits
    elif point >= len(digits):
        # A whole number written in full shows its exact digits, not the shortest ones padded.
        fixed = str(int(abs(x)))
    else:
        fixed = digits[:point] + "." + digits[point:]
    power = point - 1
    scientific = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    scientific += "e" + ("-" if power < 0 else "+") + "%02d" % abs(power)
    return sign + (fixed if len(fixed) <= len(scientific) else scientific)


class CsvFormat:
    """The rows of zellnetz-batch's --spikes and --trace files: the one place that knows them.
    A cell's field is its name as those tables write it, taken from the export."""
    LINE_END = b"\n"
    SPIKES_HEADER = b"cycle,id,cell"
    TRACE_HEADER = b"cycle,id,cell,potential,refractoryLeft"

    @staticmethod
    def spike_row(cycle, gid, field):
        return b"%d,%d,%s" % (cycle, gid, field)

    @staticmethod
    def trace_row(cycle, gid, field, potential, refractory_left):
        return b"%d,%d,%s,%s,%d" % (cycle, gid, field, real_text(potential).encode(),
                                    refractory_left)


def read_settings():
    settings = {}
    with open(os.path.join(HERE, "run.txt"), encoding="ascii") as file:
        for line in file:
            key, _, value = line.strip().partition(" ")
            settings[key] = value
    if settings.get("format") != "zellnetz-neuron 1":
        sys.exit("run.py: run.txt is not an export of this version")
    return settings


def own_records(rank, nhost, cells):
    """The records of this rank's block of cells, read from its part of cells.txt."""
    first = rank * cells // nhost
    last = (rank + 1) * cells // nhost
    with open(os.path.join(HERE, "cells.idx"), "rb") as index:
        index.seek(first * INDEX_ENTRY)
        begin = int(index.read(INDEX_ENTRY))
        index.seek(last * INDEX_ENTRY)
        end = int(index.read(INDEX_ENTRY))
    with open(os.path.join(HERE, "cells.txt"), "rb") as file:
        file.seek(begin)
        lines = file.read(end - begin).split(b"\n")
    records = []
    for line in lines:
        words = line.split()
        if not words:
            continue
        if words[0] == b"cell":
            # Names as the CSV tables write them; an empty one is written as "-".
            field = b"" if words[3] == b"-" else bytes.fromhex(words[3].decode())
            records.append({"gid": int(words[1]), "field": field,
                            "integers": [int(word) for word in words[4:6]],
                            "reals": [float.fromhex(word.decode()) for word in words[6:13]],
                            "inputs": []})
        elif words[0] == b"synapse":
            records[-1]["inputs"].append(([int(word) for word in words[1:5]],
                                          [float.fromhex(word.decode()) for word in words[5:10]]))
    return first, last, records


def read_schedule(first, last):
    stimuli = []
    with open(os.path.join(HERE, "schedule.txt"), encoding="ascii") as file:
        for line in file:
            words = line.split()
            if words and words[0] == "stimulus" and first <= int(words[2]) < last:
                stimuli.append((int(words[1]), int(words[2])))
    return stimuli


class Rank:
    """This rank's cells with their incoming synapses, stimuli and records."""

    def __init__(self, pc, records, clocked, percent, seed):
        self.pc = pc
        self.cells = {}
        self.names = {}
        self.keep = []  # NetCons that must live as long as the run
        for record in records:
            self.add_cell(record, clocked)
        for record in records:
            self.connect(record)
        h.percent_ZnCell = percent
        h.seedHigh_ZnCell = (seed >> 32) & 0xFFFFFFFF
        h.seedLow_ZnCell = seed & 0xFFFFFFFF

    def add_cell(self, record, clocked):
        gid = record["gid"]
        r, refractory = record["integers"]
        s, a, potential, v, v_rest, g, hh = record["reals"]
        cell = h.ZnCell()
        cell.s, cell.r, cell.a = s, r, a
        cell.potential0, cell.refractory0, cell.vStart = potential, refractory, v
        cell.vRest, cell.g, cell.h = v_rest, g, hh
        cell.gid = gid
        cell.skip = 0 if clocked else 1
        # Times 1 leaves a weight exactly as it is: only other factors need the modulation.
        cell.modulates = 1 if hh < 0 or any(reals[2] != 1.0 for _, reals in
                                              record["inputs"]) else 0
        self.pc.set_gid2node(gid, int(self.pc.id()))
        self.pc.cell(gid, h.NetCon(cell, None))
        self.cells[gid] = cell
        self.names[gid] = record["field"]

    def connect(self, record):
        gid = record["gid"]
        cell = self.cells[gid]
        count = len(record["inputs"])
        for rank_among_inputs, (integers, reals) in enumerate(record["inputs"]):
            source, place, d, _countdown = integers
            w, _w0, i, m, l = reals
            netcon = self.pc.gid_connect(source, cell)
            netcon.delay = REACH_DELAY
            weights = [0.0] * 11
            weights[W], weights[D], weights[I], weights[M], weights[L] = w, d, i, m, l
            # A source at or after this cell in list order updates after it: it sees the new v.
            weights[NEWER] = 1.0 if source >= gid else 0.0
            weights[OFFSET] = OFFSET_SPAN * rank_among_inputs / count
            weights[KIND] = SYNAPSE
            weights[PLACE] = float(place)
            for k, value in enumerate(weights):
                netcon.weight[k] = value
            self.keep.append(netcon)

    def control(self, gid, kind):
        netcon = h.NetCon(None, self.cells[gid])
        netcon.weight[KIND] = kind
        self.keep.append(netcon)
        return netcon


def open_output(path):
    """A file to write, or standard output for "-", as zellnetz-batch takes it."""
    return os.fdopen(os.dup(sys.stdout.fileno()), "wb") if path == "-" else open(path, "wb")


def gather_rows(pc, rows):
    """Every rank's rows on rank 0, in rank order (None elsewhere)."""
    if int(pc.nhost()) == 1:
        return [rows]
    return pc.py_gather(rows, 0)


def main():
    arguments = parse_arguments()
    started = time.perf_counter()
    pc = h.ParallelContext()
    rank, nhost = int(pc.id()), int(pc.nhost())
    library = os.path.join(HERE, "x86_64", "libnrnmech.so")
    # Started in its own folder, NEURON has loaded the library from there already.
    if not hasattr(h, "ZnCell"):
        if not os.path.exists(library):
            sys.exit("run.py: run build.sh first (%s is missing)" % library)
        h.nrn_load_dll(library)

    settings = read_settings()
    cells, cycles = int(settings["cells"]), int(settings["cycles"])
    percent = arguments.percent if arguments.percent is not None else int(settings["percent"])
    seed = arguments.seed if arguments.seed is not None else int(settings["seed"])
    first, last, records = own_records(rank, nhost, cells)
    here = Rank(pc, records, arguments.clocked, percent, seed)
    h.lastCycleOfRun_ZnCell = cycles - 1
    stimuli = read_schedule(first, last)

    spike_times, spike_gids = h.Vector(), h.Vector()
    pc.spike_record(-1, spike_times, spike_gids)
    pc.set_maxstep(10)
    h.CVode().active(1)
    h.finitialize()

    stimulus_netcons = {}
    for cycle, gid in stimuli:
        if gid not in stimulus_netcons:
            stimulus_netcons[gid] = here.control(gid, STIMULUS)
        stimulus_netcons[gid].event(cycle + STIMULUS_PHASE)

    pc.barrier()
    running = time.perf_counter()
    trace = open_output(arguments.trace) if arguments.trace and rank == 0 else None
    if trace:
        trace.write(CsvFormat.TRACE_HEADER + CsvFormat.LINE_END)
    if arguments.trace:
        catch_up = [(gid, here.control(gid, CATCH_UP)) for gid in sorted(here.cells)]
        for cycle in range(cycles):
            for _, netcon in catch_up:
                netcon.event(cycle + CATCH_UP_PHASE)
            pc.psolve(cycle + STOP_PHASE)
            rows = [CsvFormat.trace_row(cycle, gid, here.names[gid], cell.potential,
                                        int(cell.refractoryLeft))
                    for gid, cell in ((gid, here.cells[gid]) for gid, _ in catch_up)]
            gathered = gather_rows(pc, rows)
            if trace:
                for part in gathered:
                    for row in part:
                        trace.write(row + CsvFormat.LINE_END)
        if trace:
            trace.close()
    elif cycles > 0:
        pc.psolve(cycles - 1 + STOP_PHASE)
    pc.barrier()
    finished = time.perf_counter()

    # The cell update fires cells in list order, cycle by cycle.
    spikes = sorted((int(round(t)), int(gid)) for t, gid in zip(spike_times, spike_gids))
    rows = [(cycle, gid, here.names[gid]) for cycle, gid in spikes if cycle < cycles]
    gathered = gather_rows(pc, rows)
    if rank == 0:
        merged = sorted(row for part in gathered for row in part)
        with open_output(arguments.out) as out:
            out.write(CsvFormat.SPIKES_HEADER + CsvFormat.LINE_END)
            for cycle, gid, name in merged:
                out.write(CsvFormat.spike_row(cycle, gid, name) + CsvFormat.LINE_END)
    if arguments.timing:
        # ru_maxrss is in kilobytes on Linux.
        memory = gather_rows(pc, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)
        if rank == 0:
            sys.stderr.write("ranks: %d\nsetup_s: %.3f s\nrun_s: %.3f s\n"
                             "ranks_peak_rss_mb: %.1f MB\n" % (
                                 nhost, running - started, finished - running, sum(memory) / 1024))
    pc.barrier()
    pc.done()
    # Ends MPI properly on every rank.
    h.quit()


if __name__ == "__main__":
    main()
