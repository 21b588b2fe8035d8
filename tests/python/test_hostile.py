"""No crash on hostile text: the fuzz corpora, and seeded mutations of them, replayed through
Network.from_text and Schedule.from_text, checked, tabled and run for a few cycles. A failure
may only be the documented exception."""
import pathlib
import random

import pytest

import zellnetz

CORPUS = pathlib.Path(__file__).resolve().parents[2] / "fuzz" / "corpus"
NETWORKS = sorted((CORPUS / "network").iterdir()) + sorted((CORPUS / "check").iterdir())
SCHEDULES = sorted((CORPUS / "schedule").iterdir())
MUTATIONS = 60


def windows_1252(data):
    """The str whose characters are the bytes' Windows-1252 characters, the five bytes that the
    code page leaves undefined standing for themselves."""

    def character(byte):
        try:
            return bytes([byte]).decode("cp1252")
        except UnicodeDecodeError:
            return chr(byte)

    return "".join(map(character, data))


def mutations(data, seed):
    """Byte flips, inserted lines and words, cut ends and repeated pieces, always the same."""
    chance = random.Random(seed)
    pieces = [b"z", b"c", b"<<<", b"***", b".", b"-1", b"2147483648", b"1e308", b"nan", b"\x00",
              b"\xff", b" ", b"\n", b"\r\n", b"f", b"s -1e309"]
    for _ in range(MUTATIONS):
        mutated = bytearray(data)
        for _ in range(chance.randint(1, 8)):
            at = chance.randint(0, len(mutated))
            what = chance.random()
            if what < 0.3 and mutated:
                mutated[min(at, len(mutated) - 1)] = chance.randrange(256)
            elif what < 0.6:
                mutated[at:at] = chance.choice(pieces)
            elif what < 0.8:
                del mutated[at:at + chance.randint(1, 40)]
            else:
                mutated[at:at] = mutated[max(0, at - 60):at]
        yield bytes(mutated)


def exercise_network(data):
    net = zellnetz.Network.from_text(data)
    assert zellnetz.Network.from_text(windows_1252(data)).cells.equals(net.cells)
    net.check()
    net.cells
    net.synapses
    try:
        sim = zellnetz.Simulation(net, window=len(data) % 3 == 0)
    except ValueError as error:
        assert "names a cell that does not exist" in str(error)
        return
    sim.record(trace_cells="all")
    sim.run(30)
    sim.run_until_stop()
    sim.potential
    sim.spikes
    sim.trace


@pytest.mark.parametrize("path", NETWORKS, ids=lambda p: f"{p.parent.name}/{p.name}")
def test_network_corpus_and_its_mutations(path):
    data = path.read_bytes()
    exercise_network(data)
    for mutated in mutations(data, path.name):
        exercise_network(mutated)


@pytest.mark.parametrize("path", SCHEDULES, ids=lambda p: f"schedule/{p.name}")
def test_schedule_corpus_and_its_mutations(path):
    net = zellnetz.Network.builtin()
    data = path.read_bytes()
    for text in [data, *mutations(data, path.name)]:
        schedule = zellnetz.Schedule.from_text(text)
        schedule.check(net)
        sim = zellnetz.Simulation(net, schedule, window=len(text) % 2 == 0)
        sim.record()
        sim.run(20)
        for _ in range(3):
            sim.run_until_stop()


def test_text_of_any_characters_loads_or_raises_value_error():
    chance = random.Random(1)
    alphabet = "zcsar <>*.-0123456789\n\t\r\u00e4\u20ac\u0101\U0001f600\ud800"
    for _ in range(400):
        text = "".join(chance.choice(alphabet) for _ in range(chance.randint(0, 200)))
        try:
            zellnetz.Network.from_text(text).check()
        except ValueError as error:
            assert "has no Windows-1252 byte" in str(error)
