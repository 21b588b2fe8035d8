// The history's calls from Python, its answers as dicts with the names of the page's scripting
// interface in Python's spelling.
#include "module/HistoryCalls.h"

#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "history/History.h"
#include "module/Calls.h"
#include "module/PySimulation.h"
#include "platform/Cp1252.h"
#include "sim/Simulation.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace zn::python {

namespace {

// An empty optional becomes None, so a synapse dict holds the key "arrival" whether or not a spike
// is in flight.
py::object arrivalOf(const std::optional<history::Arrival>& spike) {
    if (!spike)
        return py::none();
    return py::dict("cycle"_a = spike->cycle, "exact"_a = spike->exact);
}

// Serves both cell() and synapse(), so a field added here shows in both. It makes Python objects
// and therefore needs the interpreter held.
py::dict synapseDict(const history::SynapseInfo& synapse) {
    return py::dict("id"_a = synapse.id, "source"_a = synapse.source, "target"_a = synapse.target,
                    "w"_a = synapse.w, "d"_a = synapse.d, "i"_a = synapse.i, "m"_a = synapse.m,
                    "l"_a = synapse.l, "countdown"_a = synapse.countdown,
                    "arrival"_a = arrivalOf(synapse.spike));
}

py::list synapseList(const std::vector<history::SynapseInfo>& synapses) {
    py::list list;
    for (const history::SynapseInfo& synapse : synapses)
        list.append(synapseDict(synapse));
    return list;
}

// The name is converted because pybind11 decodes a std::string as UTF-8 and would raise
// UnicodeDecodeError on other bytes. The firing cycles become a Python list through
// pybind11/stl.h.
py::object cellDict(const std::optional<history::CellInfo>& cell) {
    if (!cell)
        return py::none();
    return py::dict("id"_a = cell->id, "name"_a = cp1252ToUtf8(cell->name), "row"_a = cell->row,
                    "column"_a = cell->column, "potential"_a = cell->potential,
                    "threshold"_a = cell->s, "refractory"_a = cell->r,
                    "refractory_left"_a = cell->refractoryLeft, "a"_a = cell->a, "v"_a = cell->v,
                    "v_rest"_a = cell->vRest, "g"_a = cell->g, "h"_a = cell->h,
                    "firings"_a = cell->firedIn, "out"_a = synapseList(cell->outgoing),
                    "in"_a = synapseList(cell->incoming));
}

// The synapse's fields and its weight after each cycle from the history's first to the last
// one run.
py::object synapseDetailDict(const std::optional<history::SynapseDetail>& detail,
                             std::int32_t earliest, std::int32_t cycle) {
    if (!detail)
        return py::none();
    py::dict answer = synapseDict(detail->info);
    py::list weights;
    // The end is exclusive, as `cycle` is the number of the next cycle to run. With earliest 0 and
    // cycle 3 the list holds the weights after cycles 0, 1 and 2, and entry k belongs to cycle
    // earliest + k. When both are equal the list is empty.
    for (std::int32_t k = earliest; k < cycle; ++k)
        weights.append(detail->weightAfter(k));
    answer["start_weight"] = detail->startWeight;
    answer["weights"] = weights;
    return answer;
}

// An id from Python: one beyond the engine's ids names nothing, as a negative one does.
std::optional<std::uint32_t> idOf(long long id) {
    // The check comes before the narrowing, which would wrap 4294967296 to 0 and answer for the
    // first cell.
    if (id < 0 || id > static_cast<long long>(UINT32_MAX))
        return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

// Turns the arguments of run_until into the conditions of one run and raises ValueError for
// combinations that leave nothing to wait for. It reads the cell count and the current cycle, so
// the caller must have the simulation to itself, as run_until does through held().
history::Until untilOf(PySimulation& s, const std::optional<long long>& cell, bool fires,
                       const std::optional<double>& potential,
                       const std::optional<long long>& cycle, bool atStop) {
    history::Until until;
    until.atStopMark = atStop;
    if (cell) {
        // With 5 cells the ids 0 to 4 pass. Unlike in cell() and synapse(), an id that names
        // nothing is an error here instead of None, since the run would have nothing to wait for.
        if (*cell < 0 || static_cast<unsigned long long>(*cell) >= s.cellCount())
            throw py::value_error("run_until: no cell has the id " + std::to_string(*cell));
        if (!fires && !potential)
            throw py::value_error("run_until: with a cell, say fires=True or potential=...");
        const auto id = static_cast<std::uint32_t>(*cell);
        // Both conditions may be set for the same cell; the run then ends at whichever is met
        // first.
        if (fires)
            until.cellFires = id;
        if (potential)
            until.potentialReaches = history::Until::PotentialAtLeast{id, *potential};
    } else if (fires || potential) {
        throw py::value_error("run_until: fires and potential need a cell");
    }
    if (cycle) {
        const std::int32_t now = s.simulation().cycle;
        // The current number itself is allowed because that cycle has not run yet: with sim.cycle
        // at 10, cycle=10 asks for one more cycle and cycle=9 is refused. The upper bound keeps
        // the cast below from changing the value.
        if (*cycle < now || *cycle > INT32_MAX)
            throw py::value_error("run_until: the cycle " + std::to_string(*cycle) +
                                  " is not to come (the next cycle is " + std::to_string(now) +
                                  ")");
        until.lastCycle = static_cast<std::int32_t>(*cycle);
    }
    // A condition without a cell was refused above, so this catches the call that names neither.
    if (!cell && !cycle)
        throw py::value_error("run_until: name a cell or a cycle");
    // A cell may never fire or reach the potential, so without stop marks only a last cycle bounds
    // the run.
    if (!atStop && !cycle)
        throw py::value_error("run_until: at_stop=False needs a cycle to end the run");
    return until;
}

}  // namespace

// The methods that return dicts work in two steps. The engine's answer is fetched inside
// released(), where the interpreter is let go and no Python object may be touched; the dict is
// built after it returns, with the interpreter held again and the simulation's lock given back.
void bindHistory(py::class_<PySimulation>& simulation) {
    simulation
        .def_property_readonly(
            "has_history", [](PySimulation& s) { return s.history() != nullptr; },
            "Whether the simulation keeps a history (made with history=True).")
        .def_property_readonly(
            "furthest",
            [](PySimulation& s) { return released(s, [&] { return s.keptHistory().furthest(); }); },
            "The largest cycle (number of cycles run) the simulation has reached.")
        .def(
            "go_to",
            [](PySimulation& s, long long cycle) {
                // Refuses what the cast below would change, such as 4294967296, which would become
                // cycle 0. A cycle that fits but lies past the furthest one is passed on to goTo.
                if (cycle < 0 || cycle > INT32_MAX)
                    throw py::index_error("go_to: the cycle lies outside 0 .. furthest");
                released(s, [&] { s.goTo(static_cast<std::int32_t>(cycle)); });
            },
            "cycle"_a,
            R"(Goes to the state after `cycle` cycles, for 0 <= cycle <= furthest: exactly the
state of a fresh Simulation that ran as many (its state dump, its picture, its random
generator). Running on from there gives the records of a run that never went back.

The records forget the cycles from `cycle` on; going back before the cycle at which
record() was called starts the same recording again at `cycle`. Raises IndexError for a
cycle outside 0 .. furthest.)")
        .def(
            "run_until",
            [](PySimulation& s, std::optional<long long> cell, bool fires,
               std::optional<double> potential, std::optional<long long> cycle, bool atStop) {
                // The arguments are checked with the interpreter held, before the run lets it go.
                // The two calls follow each other and must not be nested, since each takes the
                // simulation's mutex, which a thread may not lock twice.
                const history::Until until =
                    held(s, [&] { return untilOf(s, cell, fires, potential, cycle, atStop); });
                const std::optional<history::Reached> reached = released(
                    s, [&] { return s.runUntil(until); }, Signals::watched);
                // Both returns spell out the optional so that the lambda has one return type;
                // pybind11/stl.h turns the empty one into None.
                if (!reached || reached->what == history::Reached::What::stopMark)
                    return std::optional<std::int32_t>();
                return std::optional<std::int32_t>(reached->cycle);
            },
            "cell"_a = py::none(), "fires"_a = false, "potential"_a = py::none(),
            "cycle"_a = py::none(), "at_stop"_a = true,
            R"(Runs cycles until, after one of them, the cell (an id) fires (fires=True), its
potential is `potential` or more, or the cycle numbered `cycle` has run, whichever comes
first. Returns that cycle's number, as write_spikes numbers cycles (sim.cycle is one past
it).

With at_stop (the default) the run ends at the schedule's next stop mark at the latest,
as run_until_stop does; then, or when the schedule has ended, it returns None.
at_stop=False runs past stop marks and needs a cycle. Ctrl-C stops it after the cycle
under way with KeyboardInterrupt.)")
        .def(
            "cell",
            [](PySimulation& s, long long id) {
                const std::optional<std::uint32_t> place = idOf(id);
                // An id out of range skips the history but still passes through released(), so it
                // too is refused while another thread runs the simulation.
                const std::optional<history::CellInfo> cell = released(
                    s, [&] { return place ? s.keptHistory().cell(*place) : std::nullopt; });
                return cellDict(cell);
            },
            "id"_a,
            R"(The cell of the id (list order) as the state stands, None when there is none:
a dict of id, name, row, column, potential, threshold, refractory, refractory_left, a, v,
v_rest, g, h, firings (the cycles in which it fired so far), out and in (its synapses,
each a dict of id, source, target, w, d, i, m, l, countdown and arrival: None, or the
cycle in which its spike in flight arrives and whether exactly).)")
        .def(
            "synapse",
            [](PySimulation& s, long long id) {
                const std::optional<std::uint32_t> place = idOf(id);
                std::int32_t earliest = 0;
                std::int32_t cycle = 0;
                // The bounds are read under the same lock as the detail, so they describe the same
                // state. Read in separate calls, they could be those of another cycle if another
                // thread ran the simulation in between.
                const std::optional<history::SynapseDetail> detail = released(s, [&] {
                    earliest = s.keptHistory().earliest();
                    cycle = s.simulation().cycle;
                    return place ? s.keptHistory().synapse(*place) : std::nullopt;
                });
                return synapseDetailDict(detail, earliest, cycle);
            },
            "id"_a,
            R"(The synapse of the id (in the order of the cells and their synapses), None when
there is none: the fields of a synapse in cell(), with start_weight and weights, its
weight after each cycle run.)");
}

}  // namespace zn::python
