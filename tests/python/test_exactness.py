"""A run from Python against zellnetz-batch with the same options: every file the same, byte for
byte, on the built-in network, the generated one of 73,000 cells, and below 100 % transmission
with a seed."""
import dataclasses
import re
from typing import Optional

import pytest

import zellnetz


@dataclasses.dataclass
class Case:
    name: str
    generated: bool = False
    cycles: Optional[int] = None  # None: to the schedule's end, stop by stop
    seed: Optional[int] = None
    percent: Optional[int] = None
    threads: int = 1
    traced: Optional[list] = None  # ids; None: every cell
    trace_every: int = 1
    window: bool = True  # the window's pictures and state dump too
    figures: tuple = ()  # extensions of the raster and the plot

    def __str__(self):
        return self.name


CASES = [
    Case("the built-in network to the schedule's end", figures=("png", "svg", "pdf")),
    Case("the built-in network for 137 single cycles", cycles=137, figures=("png",)),
    Case("the built-in network at 50 percent with a seed", cycles=1500, seed=42, percent=50,
         figures=("svg",)),
    Case("73,000 cells for 1001 cycles", generated=True, cycles=1001, window=False,
         traced=[0, 1, 36_500, 72_999], trace_every=10),
    Case("73,000 cells on four threads at 50 percent with a seed", generated=True, cycles=300,
         seed=7, percent=50, threads=4, window=False, traced=[5, 72_000]),
]

def batch_arguments(case, net, schedule, names):
    arguments = ["--threads", case.threads, "--spikes", "spikes.csv", "--trace", "trace.csv",
                 "--trace-every", case.trace_every, "--counts", "counts.csv", "--cells",
                 "cells.csv", "--dump", "dump.txt"]
    if case.generated:
        arguments += ["--network", net, "--schedule", schedule]
    if case.cycles is not None:
        arguments += ["--cycles", case.cycles]
    if case.seed is not None:
        arguments += ["--seed", case.seed]
    if case.percent is not None:
        arguments += ["--transmit-percent", case.percent]
    if case.traced:
        arguments += ["--trace-cells", ",".join(names[id] for id in case.traced)]
    if case.window:
        arguments += ["--png", "picture.png"]
    # The batch program writes one raster and one plot per run, so each format is a run.
    if case.figures:
        arguments += ["--raster", f"raster.{case.figures[0]}", "--plot",
                      f"plot.{case.figures[0]}", "--plot-cells", "AA,st"]
    return arguments


def python_run(case, net, schedule, folder):
    network = zellnetz.Network.from_file(net) if case.generated else zellnetz.Network.builtin()
    stimuli = zellnetz.Schedule.from_file(schedule) if case.generated else None
    options = {"threads": case.threads, "window": case.window}
    if case.seed is not None:
        options["seed"] = case.seed
    if case.percent is not None:
        options["transmit_percent"] = case.percent
    sim = zellnetz.Simulation(network, stimuli, **options)
    sim.record(trace_cells=case.traced or "all", trace_every=case.trace_every)
    if case.cycles is None:
        while sim.run_until_stop():
            pass
    else:
        sim.run(case.cycles)
    sim.write_spikes(folder / "py-spikes.csv")
    sim.write_trace(folder / "py-trace.csv")
    sim.write_counts(folder / "py-counts.csv")
    network.write_cells(folder / "py-cells.csv")
    sim.write_state_dump(folder / "py-dump.txt")
    if case.window:
        (folder / "py-picture.png").write_bytes(sim.picture())
    for extension in case.figures:
        sim.raster(folder / f"py-raster.{extension}")
        sim.plot(folder / f"py-plot.{extension}", ["AA", "st"])
    return list(network.cells["name"])


def same_file(ours, theirs):
    a, b = ours.read_bytes(), theirs.read_bytes()
    if ours.suffix == ".pdf":
        # Cairo dates each PDF it writes.
        date = re.compile(rb"/CreationDate \(D:[0-9]+Z?\)")
        a, b = date.sub(b"", a), date.sub(b"", b)
    if ours.suffix == ".svg":
        # Cairo numbers the surfaces a process makes: the batch program makes two a run.
        surface = re.compile(rb"surface[0-9]+")
        a, b = surface.sub(b"surface", a), surface.sub(b"surface", b)
    return a == b


@pytest.mark.parametrize("case", CASES, ids=str)
def test_a_run_from_python_writes_the_batch_programs_files(case, run_batch, generated, tmp_path):
    net, schedule = generated
    names = python_run(case, net, schedule, tmp_path)
    for extension in case.figures:
        run_batch(*batch_arguments(dataclasses.replace(case, figures=(extension,)), net,
                                   schedule, names))
        for figure in ["raster", "plot"]:
            assert same_file(tmp_path / f"py-{figure}.{extension}",
                             tmp_path / f"{figure}.{extension}"), f"{figure}.{extension}"
    run_batch(*batch_arguments(dataclasses.replace(case, figures=()), net, schedule, names))
    files = ["spikes.csv", "trace.csv", "counts.csv", "cells.csv", "dump.txt"]
    if case.window:
        files.append("picture.png")
    for file in files:
        assert (tmp_path / file).stat().st_size > 0, file
        assert same_file(tmp_path / f"py-{file}", tmp_path / file), file


def test_every_thread_count_gives_the_same_records(generated):
    net, schedule = generated
    network = zellnetz.Network.from_file(net)
    stimuli = zellnetz.Schedule.from_file(schedule)
    runs = []
    for threads in (1, 3, 8):
        sim = zellnetz.Simulation(network, stimuli, threads=threads, seed=5, transmit_percent=90)
        sim.record(trace_cells=[0, 1000, 72_999], trace_every=3)
        sim.run(200)
        runs.append((sim.spikes.tobytes(), sim.trace.tobytes(), sim.potential.tobytes()))
    assert runs[0] == runs[1] == runs[2]
