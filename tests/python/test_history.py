"""The run's history from Python: going back gives the state of a fresh run to that cycle (state
dump and picture), running until something happens stops at the cycle the model says, the
questions about a cell and a synapse answer as worked out by hand, and the records stay those
of a run that never went back."""
import pytest

import zellnetz

# The worked example of docs/model.md: ids C 0, B 1, A 2 (newest first), and so the synapses
# B->A 0, A->C 1, A->B 2.
EXAMPLE = """z A 1 1
s 10
a 0.5
r 3
c B 12 1
c C 6 0
z B 1 3
s 10
a 0.5
r 2
c A 12 0
z C 1 5
s 10
a 0.5
r 1
"""
C, B, A = 0, 1, 2


def example(**options):
    return zellnetz.Simulation(zellnetz.Network.from_text(EXAMPLE),
                               zellnetz.Schedule.from_text("A 0 .\n"), **options)


def dump(sim, folder, name):
    path = folder / name
    sim.write_state_dump(path)
    return path.read_bytes()


RUNS = [pytest.param({}, id="builtin"),
        pytest.param({"transmit_percent": 50, "seed": 12345}, id="half_transmission")]


@pytest.mark.parametrize("options", RUNS)
def test_going_back_gives_a_fresh_run_to_that_cycle(options, tmp_path):
    sim = zellnetz.Simulation(zellnetz.Network.builtin(), history=True, **options)
    sim.run(60)
    assert sim.furthest == 60
    for cycle in (59, 17, 0, 1, 60):
        sim.go_to(cycle)
        assert sim.cycle == cycle
        fresh = zellnetz.Simulation(zellnetz.Network.builtin(), **options)
        fresh.run(cycle)
        assert dump(sim, tmp_path, "kept.txt") == dump(fresh, tmp_path, "fresh.txt"), cycle
        assert sim.picture() == fresh.picture(), cycle
    assert sim.furthest == 60


@pytest.mark.parametrize("options", RUNS)
def test_running_on_after_going_back_is_a_run_that_never_went_back(options, tmp_path):
    sim = zellnetz.Simulation(zellnetz.Network.builtin(), history=True, **options)
    sim.run(40)
    sim.go_to(12)
    sim.run(40)
    fresh = zellnetz.Simulation(zellnetz.Network.builtin(), **options)
    fresh.run(52)
    assert dump(sim, tmp_path, "kept.txt") == dump(fresh, tmp_path, "fresh.txt")
    assert sim.picture() == fresh.picture()
    assert sim.furthest == 52


def test_records_forget_the_cycles_gone_back_from(tmp_path):
    sim = zellnetz.Simulation(zellnetz.Network.builtin(), history=True)
    sim.run(5)
    sim.record(trace_cells="all")
    sim.run(45)
    sim.go_to(20)
    assert sim.spikes["cycle"].max() < 20
    assert sim.trace["cycle"].max() == 19
    sim.run(30)
    fresh = zellnetz.Simulation(zellnetz.Network.builtin())
    fresh.run(5)
    fresh.record(trace_cells="all")
    fresh.run(45)
    assert sim.spikes.tobytes() == fresh.spikes.tobytes()
    assert sim.trace.tobytes() == fresh.trace.tobytes()
    for name in ("kept", "fresh"):
        run = sim if name == "kept" else fresh
        run.raster(tmp_path / f"{name}.png")
        run.write_counts(tmp_path / f"{name}.csv")
    assert (tmp_path / "kept.png").read_bytes() == (tmp_path / "fresh.png").read_bytes()
    assert (tmp_path / "kept.csv").read_bytes() == (tmp_path / "fresh.csv").read_bytes()


def test_going_back_before_the_recording_starts_it_again_there():
    sim = zellnetz.Simulation(zellnetz.Network.builtin(), history=True)
    sim.run(10)
    sim.record(trace_cells=[0])
    sim.run(10)
    sim.go_to(4)
    assert sim.recording_start == 4
    assert len(sim.spikes) == 0 and len(sim.trace) == 0
    sim.run(2)
    assert list(sim.trace["cycle"]) == [4, 5]


def test_run_until_a_cell_fires_on_the_builtin_network():
    # The schedule stimulates AA in cycle 0, so AA fires in the cell update of cycle 1.
    sim = zellnetz.Simulation(zellnetz.Network.builtin(), history=True)
    cells = sim.network.cells
    aa = int(cells["id"][cells["name"] == "AA"].iloc[0])
    assert sim.run_until(cell=aa, fires=True) == 1
    assert sim.cycle == 2
    assert sim.cell(aa)["firings"] == [1]
    assert sim.run_until(cycle=9) == 9
    assert sim.cycle == 10


@pytest.mark.parametrize("condition, expected", [
    ({"cell": B, "fires": True}, 3),
    ({"cell": A, "fires": True}, 1),
    ({"cell": C, "potential": 6}, 1),
    ({"cell": B, "potential": 12.5}, 7),
    ({"cycle": 4}, 4),
])
def test_run_until_on_the_worked_example(condition, expected):
    sim = example(history=True)
    assert sim.run_until(at_stop=False, cycle=condition.pop("cycle", 7), **condition) == expected
    assert sim.cycle == expected + 1


def test_run_until_ends_at_the_schedule_end_unless_told():
    sim = example(history=True)
    assert sim.run_until(cell=B, fires=True) is None
    assert sim.cycle == 1


@pytest.mark.parametrize("arguments", [
    {}, {"cell": 0}, {"fires": True}, {"cell": 3, "fires": True}, {"cell": -1, "fires": True},
    {"cell": B, "fires": True, "at_stop": False},
])
def test_run_until_refuses_what_would_not_end(arguments):
    with pytest.raises(ValueError):
        example(history=True).run_until(**arguments)


def test_run_until_refuses_a_cycle_already_run():
    sim = example(history=True)
    sim.run(3)
    with pytest.raises(ValueError):
        sim.run_until(cycle=2)


def synapse(id, source, target, w, d, countdown, arrival=None):
    return {"id": id, "source": source, "target": target, "w": w, "d": d, "i": 1.0, "m": w,
            "l": -1.0, "countdown": countdown, "arrival": arrival}


def test_cell_answers_as_the_worked_example_says():
    sim = example(history=True)
    sim.run(2)
    # After cycle 1: A has fired, A->C has arrived, A->B carries its spike into cycle 2.
    a = sim.cell(A)
    assert {k: a[k] for k in a if k not in ("out", "in")} == {
        "id": A, "name": "A", "row": 1, "column": 1, "potential": 0.0, "threshold": 10.0,
        "refractory": 3, "refractory_left": 3, "a": 0.5, "v": 0.0, "v_rest": 0.0, "g": 1.0,
        "h": 0.0, "firings": [1]}
    assert a["out"] == [synapse(1, A, C, 6.0, 0, 0),
                        synapse(2, A, B, 12.0, 1, 1, {"cycle": 2, "exact": True})]
    assert a["in"] == [synapse(0, B, A, 12.0, 0, 0)]
    assert sim.cell(C)["potential"] == 6.0
    assert sim.cell(B)["in"] == [synapse(2, A, B, 12.0, 1, 1, {"cycle": 2, "exact": True})]
    sim.run(2)
    assert sim.cell(B)["firings"] == [3]
    assert sim.cell(B)["refractory_left"] == 2


def test_synapse_gives_its_weight_after_each_cycle():
    sim = example(history=True)
    sim.run(4)
    answer = sim.synapse(2)
    assert answer["start_weight"] == 12.0
    assert answer["weights"] == [12.0] * 4
    assert answer["target"] == B


@pytest.mark.parametrize("id", [-1, 3, 10**12])
def test_a_missing_id_answers_none(id):
    sim = example(history=True)
    assert sim.cell(id) is None
    assert sim.synapse(id) is None


def test_go_to_outside_the_cycles_run_raises_index_error():
    sim = example(history=True)
    sim.run(3)
    for cycle in (-1, 4, 10**12):
        with pytest.raises(IndexError):
            sim.go_to(cycle)
    assert sim.cycle == 3


def test_without_a_history_its_calls_say_so():
    sim = example()
    assert not sim.has_history
    with pytest.raises(RuntimeError, match="history=True"):
        sim.go_to(0)
    with pytest.raises(RuntimeError, match="history=True"):
        sim.cell(0)
