"""Failures become Python exceptions with the programs' messages, and none of them ends the
interpreter: files as OSError (FileNotFoundError, ...), bad text and bad arguments as ValueError,
a network beyond memory as MemoryError."""
import os
import subprocess
import sys
import textwrap

import pytest

import zellnetz

MISSING_CELL = "z A 1 1\ns 10\nc NOPE 1 1\n<<<\n"


def builtin(**options):
    return zellnetz.Simulation(zellnetz.Network.builtin(), window=False, **options)


def recorded(**options):
    sim = builtin()
    sim.record(**options)
    sim.run(20)
    return sim


CASES = [
    ("a missing network file", lambda d: zellnetz.Network.from_file(d / "nope.txt"),
     FileNotFoundError, "cannot read the network {d}/nope.txt: No such file or directory"),
    ("a missing schedule file", lambda d: zellnetz.Schedule.from_file(d / "nope.txt"),
     FileNotFoundError, "cannot read the schedule {d}/nope.txt: No such file or directory"),
    ("a folder for a network", lambda d: zellnetz.Network.from_file(d),
     IsADirectoryError, "cannot read the network {d}: Is a directory"),
    ("a table into a missing folder", lambda d: recorded().write_spikes(d / "no" / "s.csv"),
     FileNotFoundError, "cannot write {d}/no/s.csv"),
    ("a table onto a folder", lambda d: recorded(trace_cells=["AA"]).write_trace(d),
     IsADirectoryError, "cannot write {d}"),
    ("a figure of an unknown format", lambda d: recorded().raster(d / "raster.gif"),
     OSError, "cannot write {d}/raster.gif: the extension fits none of .png, .svg and .pdf"),
    ("the cells table into a missing folder",
     lambda d: zellnetz.Network.builtin().write_cells(d / "no" / "c.csv"),
     FileNotFoundError, "cannot write {d}/no/c.csv"),
    ("a character that Windows-1252 lacks", lambda d: zellnetz.Network.from_text(
        "z A 1 1\nz \u0101 1 2\n<<<\n"), ValueError,
     "line 2: the character U+0101 has no Windows-1252 byte"),
    ("a lone surrogate", lambda d: zellnetz.Schedule.from_text("AA 0\n\ud800 5\n"), ValueError,
     "line 2: the character U+D800 has no Windows-1252 byte"),
    ("a text that is no str", lambda d: zellnetz.Network.from_text(42), TypeError, ""),
    ("a network that names a missing cell",
     lambda d: zellnetz.Simulation(zellnetz.Network.from_text(MISSING_CELL)), ValueError,
     "the network names a cell that does not exist; see protokoll.txt"),
    ("a transmission above 100 percent", lambda d: builtin(transmit_percent=101), ValueError,
     "transmit_percent must lie in 0 .. 100"),
    ("no thread", lambda d: builtin(threads=0), ValueError, "threads must lie in 1 .. 256"),
    ("fewer than no cycles", lambda d: builtin().run(-1), ValueError, "run: the number of cycles"),
    ("an unknown traced cell", lambda d: builtin().record(trace_cells=["ZZ"]), ValueError,
     "trace_cells: no cell is named 'ZZ'"),
    ("an id past the last cell", lambda d: builtin().record(trace_cells=[73]), ValueError,
     "trace_cells: no cell has the id 73"),
    ("a trace of every 0th cycle", lambda d: builtin().record(trace_every=0), ValueError,
     "trace_every: 1 or more"),
    ("a table never recorded", lambda d: builtin().write_spikes(d / "s.csv"), RuntimeError,
     "nothing to write: record(spikes=True) first"),
    ("a trace never recorded", lambda d: recorded().write_trace(d / "t.csv"), RuntimeError,
     "nothing to write: record(trace_cells=...) first"),
    ("a plot of a cell not traced", lambda d: recorded(trace_cells=["st"]).plot(
        d / "p.png", ["AA"]), ValueError, "plot: the cell with the id 72 is not traced"),
    ("a plot of an unknown cell", lambda d: recorded(trace_cells=["st"]).plot(
        d / "p.png", ["ZZ"]), ValueError, "plot: no cell is named 'ZZ'"),
    ("the picture of a window not drawn", lambda d: builtin().picture(), RuntimeError,
     "this simulation does not draw the window"),
    ("a simulation of no network", lambda d: zellnetz.Simulation(None), TypeError, ""),
]


@pytest.mark.parametrize("name, call, error, message", CASES, ids=[c[0] for c in CASES])
def test_a_failure_raises_with_the_programs_message(name, call, error, message, tmp_path):
    with pytest.raises(error) as raised:
        call(tmp_path)
    assert message.format(d=tmp_path) in str(raised.value)


def test_a_file_without_read_permission_raises_permission_error(tmp_path):
    if os.geteuid() == 0:
        pytest.skip("root reads every file")
    (tmp_path / "net.txt").write_text("z A\n<<<\n")
    (tmp_path / "net.txt").chmod(0)
    with pytest.raises(PermissionError, match="cannot read the network"):
        zellnetz.Network.from_file(tmp_path / "net.txt")


def test_a_failed_write_leaves_the_old_file_and_the_simulation_usable(tmp_path):
    sim = recorded()
    (tmp_path / "spikes.csv").write_text("old")
    with pytest.raises(OSError):
        sim.write_spikes(tmp_path / "missing" / "spikes.csv")
    assert (tmp_path / "spikes.csv").read_text() == "old"
    sim.write_spikes(tmp_path / "spikes.csv")
    assert (tmp_path / "spikes.csv").read_text().startswith("cycle,id,cell\n")
    sim.step()


def test_a_busy_simulation_refuses_a_second_thread():
    import threading

    sim = builtin()
    runner = threading.Thread(target=sim.run, args=(3_000_000,))
    refused = 0
    runner.start()
    while runner.is_alive():
        try:
            sim.cycle
        except RuntimeError as error:
            assert "busy in another thread" in str(error)
            refused += 1
    runner.join()
    assert refused > 0 and sim.cycle == 3_000_000


# Loads under a limit of the address space a little above what the interpreter already holds:
# the network of 730,000 cells cannot fit, and the interpreter must live on to say so.
BEYOND_MEMORY = textwrap.dedent("""
    import resource, sys
    import zellnetz

    def limit(spare):
        with open("/proc/self/status") as status:
            size = next(int(line.split()[1]) for line in status if line.startswith("VmSize:"))
        resource.setrlimit(resource.RLIMIT_AS, ((size << 10) + spare, resource.RLIM_INFINITY))

    if sys.argv[2] == "simulation":
        net = zellnetz.Network.from_file(sys.argv[1])
        limit(16 << 20)
        call = lambda: zellnetz.Simulation(net)
    else:
        limit(16 << 20)
        call = lambda: zellnetz.Network.from_file(sys.argv[1])
    try:
        call()
    except MemoryError as error:
        print("MemoryError:", error)
""")


@pytest.mark.parametrize("stage, message", [
    ("reading", "cannot read the network"),
    ("simulation", "out of memory while making the network"),
], ids=["reading the file", "making the simulation"])
def test_a_network_beyond_memory_raises_memory_error(stage, message, batch, tmp_path):
    subprocess.run([batch, "--make-network", "big.txt", "--copies", "10000"], cwd=tmp_path,
                   check=True)
    found = os.path.dirname(os.path.dirname(zellnetz.__file__))
    result = subprocess.run([sys.executable, "-c", BEYOND_MEMORY, str(tmp_path / "big.txt"), stage],
                            capture_output=True, text=True, env={**os.environ, "PYTHONPATH": found})
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith("MemoryError: " + message), result.stdout + result.stderr
