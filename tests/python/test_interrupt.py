"""Ctrl-C during a long run: a SIGINT sent from another thread stops the run after the cycle
under way with KeyboardInterrupt, and the simulation goes on from there."""
import signal
import threading
import time

import pytest

import zellnetz

# The first stop mark two billion cycles away: a run until stop that does not end by itself.
FAR_STOP = "AA 0 *** 2000000000 .\n"


def interrupt_soon(delay=0.3, times=1):
    """Sends SIGINT to the main thread after the delay, from a thread of its own."""

    def send():
        for _ in range(times):
            time.sleep(delay)
            signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)

    sender = threading.Thread(target=send)
    sender.start()
    return sender


RUNS = [
    pytest.param(lambda sim: sim.run(10**15), False, id="run"),
    pytest.param(lambda sim: sim.run_until_stop(), False, id="run_until_stop"),
    pytest.param(lambda sim: sim.run_until_stop(), True, id="run_until_stop of the window"),
]


@pytest.mark.parametrize("run, window", RUNS)
def test_sigint_stops_a_run_after_a_whole_cycle(run, window):
    sim = zellnetz.Simulation(zellnetz.Network.builtin(), zellnetz.Schedule.from_text(FAR_STOP),
                              window=window)
    sim.record(trace_cells=["AA", "st"])
    sender = interrupt_soon()
    started = time.monotonic()
    with pytest.raises(KeyboardInterrupt):
        run(sim)
    sender.join()
    assert time.monotonic() - started < 10
    stopped = sim.cycle
    assert stopped > 0
    # Every cycle that ran is recorded whole: two rows of the trace each.
    assert len(sim.trace) == 2 * stopped
    assert list(sim.trace["cycle"][-2:]) == [stopped - 1, stopped - 1]
    sim.step()
    assert sim.cycle == stopped + 1
    sim.run(10)
    assert sim.cycle == stopped + 11
    assert len(sim.trace) == 2 * sim.cycle
    if window:
        assert sim.picture().startswith(b"\x89PNG")


@pytest.mark.parametrize("handler, heard", [
    pytest.param("count", [signal.SIGINT], id="a handler that does not raise"),
    pytest.param(signal.SIG_IGN, [], id="an ignored signal"),
])
def test_a_signal_that_raises_nothing_lets_the_run_go_on(handler, heard):
    got = []
    if handler == "count":
        handler = lambda number, frame: got.append(number)  # noqa: E731
    previous = signal.signal(signal.SIGINT, handler)
    try:
        sim = zellnetz.Simulation(zellnetz.Network.builtin(), window=False)
        sender = interrupt_soon(delay=0.05)
        sim.run(5_000_000)
        sender.join()
    finally:
        signal.signal(signal.SIGINT, previous)
    assert got == heard
    assert sim.cycle == 5_000_000


def test_the_handler_of_python_is_back_after_the_run():
    before = signal.getsignal(signal.SIGINT)
    sim = zellnetz.Simulation(zellnetz.Network.builtin(), window=False)
    sim.run(1000)
    assert signal.getsignal(signal.SIGINT) is before
    sender = interrupt_soon(delay=0.05)
    with pytest.raises(KeyboardInterrupt):
        time.sleep(5)
    sender.join()
