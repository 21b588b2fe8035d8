// How the module's calls on a simulation run: one thread at a time, with the interpreter let go
// for long ones, and Ctrl-C watched during those of several cycles.
#pragma once

#include <pybind11/pybind11.h>

#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>

#include "module/Failures.h"
#include "module/InterruptWatch.h"
#include "module/PySimulation.h"
#include "platform/Interrupt.h"
#include "platform/OutputFile.h"

namespace zn::python {

// The simulation's own, for one call; a call while another thread runs it is refused.
inline std::unique_lock<std::mutex> exclusive(PySimulation& simulation) {
    std::unique_lock<std::mutex> lock(simulation.busy(), std::try_to_lock);
    if (!lock.owns_lock())
        throw std::runtime_error("the simulation is busy in another thread");
    return lock;
}

// Whether a call of several cycles stops at Ctrl-C; a call of one needs no watch, as Python
// takes the signal once the call has returned.
enum class Signals { raisedAfterCall, watched };

// Runs `work` on the simulation with the interpreter let go; a Python exception that a signal
// handler raised during a watched call is raised from here.
template <typename Work>
auto released(PySimulation& simulation, Work work, Signals signals = Signals::raisedAfterCall) {
    const std::unique_lock<std::mutex> lock = exclusive(simulation);
    try {
        const pybind11::gil_scoped_release interpreter;
        std::optional<InterruptWatch> watch;
        if (signals == Signals::watched)
            watch.emplace();
        struct Unwatch {
            InterruptCheck& check;
            ~Unwatch() { check.watch = nullptr; }
        } unwatch{simulation.interrupts()};
        simulation.interrupts().watch = watch ? &*watch : nullptr;
        return work();
    } catch (const Interrupted&) {
        throw pybind11::error_already_set();
    } catch (const IoError& error) {
        throw cannotWrite(error);
    } catch (const std::bad_alloc&) {
        throw OutOfMemory("out of memory while running the network");
    }
}

// Runs `work` on the simulation with the interpreter held, when no other thread runs it.
template <typename Work>
auto held(PySimulation& simulation, Work work) {
    const std::unique_lock<std::mutex> lock = exclusive(simulation);
    return work();
}

}  // namespace zn::python
