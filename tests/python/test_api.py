"""The Python module's interface, case by case: loading, running, the state as arrays, recording,
pictures, and the help that editors and help() show."""
import ast
import pathlib
import subprocess

import numpy
import pytest

import zellnetz

# Two cells and three synapses, one of them to a missing cell. List order is newest first: B has
# the id 0, A the id 1; A's synapses come newest first too.
SMALL = """z A 1 2
s 10
a 0.5
r 3
c B 5 2
c B 7.5 4
i 0.25
c X 1 1
z B 3 4
s 20
r 2
<<<
"""

# Stop marks at cycles 4 and 9, the end after cycle 12.
STOPS = "AA 0 *** 4 st 6 *** 9 id1 12 .\n"


def builtin(**options):
    return zellnetz.Simulation(zellnetz.Network.builtin(), **options)


# -- loading ---------------------------------------------------------------------------------


def test_the_builtin_network_has_73_cells_and_135_synapses():
    net = zellnetz.Network.builtin()
    assert (net.cell_count, net.synapse_count, len(net)) == (73, 135, 73)
    assert net.text.splitlines()[-1] == "<<<"


@pytest.mark.parametrize(
    "load",
    [
        pytest.param(lambda text, path: zellnetz.Network.from_text(text), id="from_text str"),
        pytest.param(
            lambda text, path: zellnetz.Network.from_text(text.encode("cp1252")),
            id="from_text bytes",
        ),
        pytest.param(lambda text, path: zellnetz.Network.from_file(path), id="from_file str path"),
        pytest.param(
            lambda text, path: zellnetz.Network.from_file(pathlib.Path(path)), id="from_file Path"
        ),
    ],
)
def test_every_way_of_loading_gives_the_same_records(load, batch, tmp_path):
    subprocess.run([batch, "--make-network", "made.txt"], cwd=tmp_path, check=True)
    made = tmp_path / "made.txt"
    text = made.read_bytes().decode("cp1252")
    net = load(text, str(made))
    builtin_net = zellnetz.Network.builtin()
    assert net.cells.equals(builtin_net.cells)
    assert net.synapses.equals(builtin_net.synapses)


def test_the_small_network_tables_as_the_description_says():
    net = zellnetz.Network.from_text(SMALL)
    cells = net.cells
    assert list(cells.columns) == ["id", "name", "row", "column", "threshold", "refractory"]
    assert list(cells["name"]) == ["B", "A"]
    assert list(cells["row"]) == [3, 1] and list(cells["column"]) == [4, 2]
    assert list(cells["threshold"]) == [20.0, 10.0]
    assert list(cells["refractory"]) == [2, 3]
    synapses = net.synapses
    assert list(synapses.columns) == ["source", "target", "w", "d", "i", "m", "l"]
    # A's synapses, newest first: to the missing X, then the two to B.
    assert list(synapses["source"]) == [1, 1, 1]
    assert list(synapses["target"]) == [-1, 0, 0]
    assert list(synapses["w"]) == [1.0, 7.5, 5.0]
    assert list(synapses["d"]) == [1, 4, 2]
    # Unset factors become 1 and unset ceilings the initial weight; l has no default.
    assert list(synapses["i"]) == [1.0, 0.25, 1.0]
    assert list(synapses["m"]) == [1.0, 7.5, 5.0]
    assert list(synapses["l"]) == [-1.0, -1.0, -1.0]


def test_values_no_line_gave_are_missing_in_the_cells_table():
    cells = zellnetz.Network.from_text("z A\n<<<\n").cells
    assert cells["row"].isna().all() and cells["column"].isna().all()
    assert cells["refractory"].isna().all() and cells["threshold"].isna().all()


def test_without_pandas_the_tables_are_structured_arrays(monkeypatch):
    monkeypatch.setattr(zellnetz, "_have_pandas", lambda: False)
    net = zellnetz.Network.from_text(SMALL)
    cells = net.cells
    assert isinstance(cells, numpy.ndarray)
    assert cells.dtype.names == ("id", "name", "row", "column", "threshold", "refractory")
    assert list(cells["name"]) == ["B", "A"] and list(cells["row"]) == [3, 1]
    synapses = net.synapses
    assert synapses.dtype.names == ("source", "target", "w", "d", "i", "m", "l")
    assert list(synapses["target"]) == [-1, 0, 0]
    missing = zellnetz.Network.from_text("z A\n<<<\n").cells
    assert missing["row"][0] == -1 and numpy.isnan(missing["threshold"][0])


def test_the_cells_table_is_that_of_the_batch_program(run_batch):
    pandas = pytest.importorskip("pandas")
    folder = run_batch("--cycles", "0", "--cells", "cells.csv")
    expected = pandas.read_csv(folder / "cells.csv", keep_default_na=False, na_values=[""])
    cells = zellnetz.Network.builtin().cells
    assert list(cells.columns) == list(expected.columns)
    for column in cells.columns:
        assert _values(cells[column]) == _values(expected[column]), column


def _values(column):
    import pandas

    return [None if pandas.isna(value) else value for value in column]


@pytest.mark.parametrize(
    "text, expected",
    [
        pytest.param("z A 1 1\ns 10\na 1\nr 1\n<<<\n", [], id="a clean description"),
        pytest.param(
            "z A 1 1\na 1\nr 1\nc Q 1 1\n<<<\n",
            [
                (1, "warning", "the cell 'A' has no threshold (no s line, no default): "
                 "it fires in every cycle"),
                (4, "error", "synapse to 'Q', but no cell has that name"),
            ],
            id="a missing threshold and target",
        ),
        pytest.param(
            "z A 1 1\ns x\na 1\nr 1\n<<<\n",
            [(2, "warning", "'x' is not a number; it is read as 0")],
            id="a word that is no number",
        ),
    ],
)
def test_check_gives_the_findings_by_line(text, expected):
    assert zellnetz.Network.from_text(text).check() == expected


def test_check_is_what_the_batch_program_reports(batch, tmp_path):
    text = "z A 1 1\ns x\nr 1\nc Q 1 1\nz ABCDE 1 2\n<<<\n"
    (tmp_path / "net.txt").write_text(text)
    result = subprocess.run([batch, "--check", "--network", "net.txt"], cwd=tmp_path,
                            capture_output=True, text=True)
    reported = [line.split(": ", 2) for line in result.stdout.splitlines()
                if line.startswith("net.txt:")]
    expected = [(int(where.split(":")[1]), severity, message)
                for where, severity, message in reported]
    assert expected
    assert zellnetz.Network.from_text(text).check() == expected


def test_schedule_check_names_entries_without_a_cell():
    net = zellnetz.Network.builtin()
    schedule = zellnetz.Schedule.from_text("AA 0 ZZ 5 .\n")
    assert schedule.check(net) == [
        (1, "warning", "no cell is named 'ZZ', so the entry at cycle 5 does nothing")
    ]
    assert zellnetz.Schedule.builtin().check(net) == []


def test_schedules_load_from_text_file_and_builtin(tmp_path):
    (tmp_path / "stops.txt").write_text(STOPS)
    from_file = zellnetz.Schedule.from_file(tmp_path / "stops.txt")
    assert from_file.text == zellnetz.Schedule.from_text(STOPS).text == STOPS
    assert zellnetz.Schedule.builtin().text.startswith("AA 0 st 10 ")


def test_a_text_keeps_the_windows_1252_characters():
    text = "z \u00e4\u20ac 1 1\ns 10\na 1\nr 1\n<<<\n"
    net = zellnetz.Network.from_text(text)
    assert list(net.cells["name"]) == ["\u00e4\u20ac"]
    assert zellnetz.Network.from_text(text.encode("cp1252")).cells.equals(net.cells)


# -- running ---------------------------------------------------------------------------------


def test_step_and_run_count_cycles():
    sim = builtin(window=False)
    assert sim.cycle == 0
    sim.step()
    assert sim.cycle == 1
    sim.run(41)
    assert sim.cycle == 42
    sim.run(0)
    assert sim.cycle == 42


def test_run_until_stop_stops_after_each_stop_mark_then_refuses():
    sim = zellnetz.Simulation(
        zellnetz.Network.builtin(), zellnetz.Schedule.from_text(STOPS), window=False
    )
    assert sim.run_until_stop() and sim.cycle == 5
    assert sim.run_until_stop() and sim.cycle == 10
    assert not sim.schedule_done
    assert sim.run_until_stop() and sim.cycle == 13 and sim.schedule_done
    assert not sim.run_until_stop() and sim.cycle == 13
    # Single cycles go on past the end.
    sim.run(3)
    assert sim.cycle == 16


def test_the_builtin_schedule_stops_after_cycle_1000():
    sim = builtin()
    assert sim.schedule.text == zellnetz.Schedule.builtin().text
    assert sim.run_until_stop() and sim.cycle == 1001


@pytest.mark.parametrize("window", [True, False], ids=["window drawn", "window not drawn"])
def test_the_drawing_changes_no_record(window):
    plain = builtin(window=False)
    drawn = builtin(window=window)
    for sim in (plain, drawn):
        sim.record(trace_cells="all")
        sim.run(300)
    assert numpy.array_equal(plain.spikes, drawn.spikes)
    assert numpy.array_equal(plain.trace, drawn.trace)
    assert drawn.drawn == window


def test_small_networks_are_drawn_unless_told(generated):
    assert builtin().drawn
    assert not builtin(window=False).drawn
    net, schedule = generated
    large = zellnetz.Network.from_file(net)
    assert not zellnetz.Simulation(large).drawn


# -- the state as arrays ---------------------------------------------------------------------


def test_state_arrays_are_read_only_views_that_follow_the_run():
    sim = builtin(window=False)
    potential = sim.potential
    refractory = sim.refractory_left
    assert potential.dtype == numpy.float64 and refractory.dtype == numpy.int32
    assert potential.shape == refractory.shape == (73,)
    assert not potential.flags.writeable and not refractory.flags.writeable
    with pytest.raises(ValueError):
        potential[0] = 1.0
    sim.record(trace_cells="all")
    sim.run(30)
    last = sim.trace[sim.trace["cycle"] == 29]
    # The arrays taken before the run show its end.
    assert numpy.array_equal(potential[last["id"]], last["potential"])
    assert numpy.array_equal(refractory[last["id"]], last["refractory_left"])
    assert potential.base is not None


def test_state_arrays_of_a_network_beyond_one_block_are_copies(batch, tmp_path):
    subprocess.run([batch, "--make-network", "big.txt", "--copies", "2000"], cwd=tmp_path,
                   check=True)
    sim = zellnetz.Simulation(zellnetz.Network.from_file(tmp_path / "big.txt"), window=False)
    sim.record(trace_cells=[0, 146_000 - 1], trace_every=5)
    sim.run(6)
    potential = sim.potential
    assert potential.shape == (146_000,) and potential.flags.owndata
    last = sim.trace[sim.trace["cycle"] == 5]
    assert numpy.array_equal(potential[last["id"]], last["potential"])
    assert numpy.array_equal(sim.refractory_left[last["id"]], last["refractory_left"])


# -- recording -------------------------------------------------------------------------------


def test_records_are_structured_arrays():
    sim = builtin(window=False)
    sim.record(trace_cells=["AA"])
    sim.run(25)
    assert sim.spikes.dtype.names == ("cycle", "id")
    assert sim.trace.dtype.names == ("cycle", "id", "potential", "refractory_left")
    assert list(sim.trace["cycle"]) == list(range(25))
    assert set(sim.trace["id"]) == {72}
    # The schedule pokes AA at cycle 0: it fires in cycle 1.
    assert (1, 72) in [tuple(s) for s in sim.spikes]


@pytest.mark.parametrize(
    "cells, ids",
    [
        pytest.param(["AA"], [72], id="a name"),
        pytest.param([72, 67], [67, 72], id="ids, put in list order"),
        pytest.param(["st", numpy.int64(0), "st"], [0, 67], id="names and numpy ids, each once"),
        pytest.param("all", list(range(73)), id="every cell"),
        pytest.param(None, [], id="no trace"),
    ],
)
def test_trace_cells_by_name_or_id(cells, ids):
    sim = builtin(window=False)
    sim.record(trace_cells=cells)
    sim.step()
    assert list(sim.trace["id"]) == ids


def test_a_trace_of_no_cell_is_a_table_of_its_header_alone(tmp_path):
    sim = zellnetz.Simulation(zellnetz.Network.from_text("<<<\n"))
    sim.record(trace_cells="all")
    sim.run(3)
    sim.write_trace(tmp_path / "trace.csv")
    sim.write_counts(tmp_path / "counts.csv")
    assert (tmp_path / "trace.csv").read_text() == "cycle,id,cell,potential,refractoryLeft\n"
    assert (tmp_path / "counts.csv").read_text() == "id,cell,firings,per1000cycles\n"
    assert len(sim.potential) == 0 and sim.to_neo() == []


def test_a_trace_every_k_cycles_holds_cycles_0_k_2k():
    sim = builtin(window=False)
    sim.record(trace_cells=["AA"], trace_every=7)
    sim.run(30)
    assert list(sim.trace["cycle"]) == [0, 7, 14, 21, 28]


def test_recording_starts_at_the_call_and_starts_again_at_the_next():
    sim = builtin(window=False)
    sim.run(10)
    sim.record(trace_cells=["AA"])
    assert sim.recording_start == 10
    sim.run(5)
    assert list(sim.trace["cycle"]) == [10, 11, 12, 13, 14]
    sim.record(spikes=False)
    assert len(sim.spikes) == 0 and len(sim.trace) == 0
    sim.run(100)
    assert len(sim.spikes) == 0


def test_to_pandas_is_the_batch_programs_tables_read_back(run_batch):
    pandas = pytest.importorskip("pandas")
    folder = run_batch("--cycles", "200", "--spikes", "spikes.csv", "--trace", "trace.csv",
                       "--trace-cells", "AA,st")
    sim = builtin(window=False)
    sim.record(trace_cells=["AA", "st"])
    sim.run(200)
    for table, file in [("spikes", "spikes.csv"), ("trace", "trace.csv")]:
        expected = pandas.read_csv(folder / file, keep_default_na=False,
                                   dtype={"cell": "object", "potential": "float64"})
        pandas.testing.assert_frame_equal(sim.to_pandas(table), expected)


def test_to_neo_gives_one_spike_train_per_cell_in_cycles():
    neo = pytest.importorskip("neo")
    sim = builtin(window=False)
    sim.run(5)
    sim.record()
    sim.run(300)
    trains = sim.to_neo()
    assert len(trains) == 73 and all(isinstance(t, neo.SpikeTrain) for t in trains)
    names = list(sim.network.cells["name"])
    for id, train in enumerate(trains):
        mine = sim.spikes[sim.spikes["id"] == id]["cycle"]
        assert list(train.magnitude) == list(mine)
        assert train.annotations["id"] == id and train.name == names[id]
        assert str(train.units.dimensionality) == "cycle"
        assert (float(train.t_start), float(train.t_stop)) == (5.0, 305.0)
    assert sum(len(t) for t in trains) == len(sim.spikes) > 0


# -- pictures and outputs --------------------------------------------------------------------


def test_a_simulation_shows_as_its_picture_in_a_notebook():
    sim = builtin()
    sim.run_until_stop()
    picture = sim._repr_png_()
    assert picture == sim.picture()
    assert picture.startswith(b"\x89PNG\r\n\x1a\n")
    assert builtin(window=False)._repr_png_() is None


@pytest.mark.parametrize("suffix", ["png", "svg", "pdf"])
def test_figures_come_in_the_format_their_name_says(suffix, tmp_path):
    sim = builtin(window=False)
    sim.record(trace_cells=["AA"])
    sim.run(50)
    sim.raster(tmp_path / f"raster.{suffix}")
    sim.plot(tmp_path / f"plot.{suffix}", ["AA"])
    start = {"png": b"\x89PNG", "svg": b"<?xml", "pdf": b"%PDF"}[suffix]
    assert (tmp_path / f"raster.{suffix}").read_bytes().startswith(start)
    assert (tmp_path / f"plot.{suffix}").read_bytes().startswith(start)


def test_the_state_dump_goes_to_zustand_txt_by_default(tmp_path):
    sim = builtin(window=False)
    sim.write_state_dump()
    assert (tmp_path / "zustand.txt").stat().st_size > 0


# -- help ------------------------------------------------------------------------------------


def _public(cls):
    return {name for name in dir(cls) if not name.startswith("_")}


@pytest.mark.parametrize("cls", [zellnetz.Network, zellnetz.Schedule, zellnetz.Simulation],
                         ids=lambda cls: cls.__name__)
def test_every_public_name_has_a_docstring_and_a_stub(cls):
    assert cls.__doc__
    for name in _public(cls):
        assert getattr(cls, name).__doc__, f"{cls.__name__}.{name} has no docstring"
    stubs = ast.parse((pathlib.Path(zellnetz.__file__).parent / "_zellnetz.pyi").read_text())
    [stub] = [node for node in stubs.body if isinstance(node, ast.ClassDef) and node.name == cls.__name__]
    stubbed = {node.name for node in stub.body if isinstance(node, ast.FunctionDef)}
    assert _public(cls) <= stubbed, _public(cls) - stubbed


def test_help_of_simulation_names_its_calls():
    text = zellnetz.Simulation.__doc__ + "".join(
        getattr(zellnetz.Simulation, name).__doc__ for name in _public(zellnetz.Simulation)
    )
    for word in ["run_until_stop", "KeyboardInterrupt", "zellnetz-batch --png", "trace_every"]:
        assert word in text
