// The Python module zellnetz._zellnetz: Network, Schedule and Simulation over the engine, with
// their docstrings. Long calls let go of the interpreter; calls on one simulation from two
// threads do not overlap.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/TextLines.h"
#include "cli/Version.h"
#include "figures/PotentialPlot.h"
#include "model/BuiltinNetwork.h"
#include "model/Network.h"
#include "module/Calls.h"
#include "module/Failures.h"
#include "module/HistoryCalls.h"
#include "module/PyNetwork.h"
#include "module/PySimulation.h"
#include "module/Texts.h"
#include "platform/Cp1252.h"
#include "platform/Interrupt.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"
#include "tables/DataFiles.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace zn::python {

namespace {

using Path = std::filesystem::path;

// A text from Python: a str, or bytes taken as Windows-1252 as they stand.
Text textArgument(const py::object& text) {
    // Bytes are tested first and skip the encoding step, so a byte such as 0xE4 goes on as that
    // one byte, whereas a str passes through UTF-8 below.
    if (py::isinstance<py::bytes>(text))
        return zn::textOfBytes(text.cast<std::string>());
    // Everything else, None included, is refused here, before encode is looked up, so that a wrong
    // argument gives this TypeError and not a missing-attribute error.
    if (!py::isinstance<py::str>(text))
        throw py::type_error("a description or schedule is a str, or bytes in Windows-1252");
    // A lone surrogate comes through as its three bytes, which the conversion refuses by line.
    const py::bytes utf8 = text.attr("encode")("utf-8", "surrogatepass");
    // The bytes are copied into a C++ string while the interpreter is still held, so that the
    // conversion after the release touches no Python object.
    const std::string bytes = utf8;
    // Declared after utf8, so it is destroyed first: the interpreter is back, also when the
    // conversion throws, before utf8 drops its reference.
    const py::gil_scoped_release released;
    return textOfUtf8(bytes);
}

// The word in `what` does two jobs: it appears in the error messages, and it picks the kind of
// text. Exactly "network" reads a description; every other word reads a schedule.
Text readFile(const Path& path, const char* what) {
    const std::string name = path.string();
    const py::gil_scoped_release released;
    try {
        // The string_view makes this a comparison of characters; comparing the two char pointers
        // would compare addresses.
        return readText(
            name, std::string_view(what) == "network" ? TextKind::description : TextKind::schedule);
    } catch (const IoError& error) {
        // Thrown with the interpreter released; unwinding destroys `released`, which takes the
        // interpreter back before pybind11 turns the exception into a Python one.
        throw cannotRead(error, what);
    } catch (const InputTooLarge& refused) {
        // Keeps the reader's own reason after the file's name, as in "cannot read the network
        // net.txt: " and then the text of the refusal.
        throw OutOfMemory("cannot read the " + std::string(what) + " " + name + ": " +
                          refused.what());
    } catch (const std::bad_alloc&) {
        throw OutOfMemory("out of memory while reading " + name);
    }
}

// Callers build the argument first, so reading or converting has ended and given the interpreter
// back before this function releases it again. Two releases nested in one thread would be an
// error.
std::shared_ptr<PyNetwork> loadNetwork(Text description) {
    const py::gil_scoped_release released;
    try {
        // Shared ownership matches the holder the class is bound with: the Python object and the
        // simulations made from it refer to one network.
        return std::make_shared<PyNetwork>(std::move(description));
    } catch (const std::bad_alloc&) {
        // Replaces the bare allocation failure by one whose message says which step ran out of
        // memory.
        throw OutOfMemory("out of memory while making the network");
    }
}

// Runs `write` with the interpreter released, so the callable must not touch Python objects. An
// IoError is turned into the module's own failure; other exceptions pass through as they are.
void writeFile(const std::function<void()>& write) {
    const py::gil_scoped_release released;
    try {
        write();
    } catch (const IoError& error) {
        throw cannotWrite(error);
    }
}

// No base object is given, so numpy copies the values and the array may outlive the vector, which
// is a local in the callers. Needs the interpreter.
template <typename T>
py::array_t<T> arrayOf(const std::vector<T>& values) {
    return py::array_t<T>(static_cast<py::ssize_t>(values.size()), values.data());
}

// Clears the flag on the array object itself without copying. For the view made by stateField this
// matters most: a writable one would let Python code change the engine's states directly.
py::array readOnly(py::array array) {
    array.attr("setflags")("write"_a = false);
    return array;
}

// A field of every cell's state by place: a view into the store where the states lie side by
// side, else a copy.
template <typename T>
py::array stateField(PySimulation& simulation, const py::object& owner, std::size_t offset) {
    // The pointer, the count and the array are all obtained within one call of held, so they
    // belong to the same moment of the simulation.
    return held(simulation, [&] {
        const auto count = static_cast<py::ssize_t>(simulation.cellCount());
        // Null means that the states do not lie side by side; the copy further down serves that
        // case.
        const CellState* states = simulation.statesSideBySide();
        if (states) {
            // Points at the field within the state of place 0. The stride below is negative, so
            // place 0 has the highest address and place k lies k states lower: with 73 cells the
            // last one is read 72 * sizeof(CellState) bytes before this pointer.
            const auto* first = reinterpret_cast<const char*>(states) + offset;
            // With `owner` as its base, the array keeps the Python simulation alive, and with it
            // the store, for as long as the view exists. Without a base numpy would copy instead.
            return readOnly(py::array(py::dtype::of<T>(), {count},
                                      {-static_cast<py::ssize_t>(sizeof(CellState))}, first,
                                      owner));
        }
        // A packed array with one T per cell, filled place by place, so the index is the id here
        // as it is in the view.
        py::array_t<T> copy(count);
        T* out = copy.mutable_data();
        for (py::ssize_t place = 0; place < count; ++place) {
            const auto* state =
                reinterpret_cast<const char*>(&simulation.stateAt(static_cast<std::size_t>(place)));
            // Copies exactly sizeof(T) bytes, so `offset` must belong to a field of type T;
            // nothing here checks that the two agree.
            std::memcpy(&out[place], state + offset, sizeof(T));
        }
        return readOnly(copy);
    });
}

// Names (str, as the tables write them) and ids (int) of cells, each checked, and which of
// the two each one given was.
struct CellNames {
    // Only the str arguments, in the order given.
    std::vector<std::string> names;
    // Only the numbers, in the order given, each already known to be below the cell count.
    std::vector<std::int32_t> ids;
    // One entry for each argument, which lets the original order be rebuilt: "AA", 5, "B" gives
    // names {"AA", "B"}, ids {5} and named {true, false, true}.
    std::vector<bool> named;
};

// Ids are checked against `count` here, but names are only collected; the callers look them up.
// `option` opens the error messages. Iterates Python objects, so the interpreter must be held.
CellNames cellArguments(const py::iterable& cells, std::size_t count, const char* option) {
    CellNames given;
    for (const py::handle cell : cells) {
        if (py::isinstance<py::str>(cell)) {
            given.names.push_back(cell.cast<std::string>());
            given.named.push_back(true);
        } else if (PyIndex_Check(cell.ptr())) {
            // Python's int and numpy's integers alike.
            const auto id =
                py::reinterpret_steal<py::int_>(PyNumber_Index(cell.ptr())).cast<long long>();
            // Negative ids do not count from the end as Python indices do: with 73 cells, 0 to 72
            // pass, while -1 and 73 are refused. The sign is tested before the conversion to
            // unsigned.
            if (id < 0 || static_cast<unsigned long long>(id) >= count)
                throw py::value_error(std::string(option) + ": no cell has the id " +
                                      std::to_string(id));
            given.ids.push_back(static_cast<std::int32_t>(id));
            given.named.push_back(false);
        } else {
            // A float ends here even when its value is whole, since it offers no __index__: 1.0 is
            // refused where 1 is taken.
            throw py::type_error(std::string(option) + ": a cell is named by a str or an int id");
        }
    }
    return given;
}

// The traced cells: none, every cell ("all"), or those named or numbered, in list order.
std::vector<std::int32_t> tracedIds(PySimulation& simulation, const py::object& cells) {
    // In each of its forms the result is in ascending order and without duplicates, which the
    // binary search in plottedIds relies on.
    const std::size_t count = simulation.cellCount();
    std::vector<std::int32_t> ids;
    // None and an empty list both give no ids; the record method passes on separately whether None
    // was given.
    if (cells.is_none())
        return ids;
    // Has to come before the iteration below, because a str is iterable too: "AA" would be read as
    // two cells named "A".
    if (py::isinstance<py::str>(cells)) {
        if (cells.cast<std::string>() != "all")
            throw py::value_error("trace_cells: 'all', or a list of names or ids");
        for (std::size_t id = 0; id < count; ++id)
            ids.push_back(static_cast<std::int32_t>(id));
        return ids;
    }
    const CellNames given = cellArguments(cells, count, "trace_cells");
    // The set sorts and removes duplicates: ids 5, 2, 5 become 2, 5, and a cell given both by name
    // and by id is kept once.
    std::set<std::int32_t> chosen(given.ids.begin(), given.ids.end());
    // The index over the network's cells is built only when there is a name to look up; plain ids
    // do without it.
    if (!given.names.empty()) {
        const batch::CellIds cellIds(simulation.simulation().network);
        try {
            for (const TZelle* cell : batch::tracedCells(given.names, cellIds))
                chosen.insert(cellIds.of(*cell));
        } catch (const batch::UnknownCell& unknown) {
            // The message comes from the batch program's lookup and may open with that program's
            // option, which a Python caller never typed.
            std::string message = unknown.what();
            const std::string option = "--trace-cells";
            // rfind from position 0 tests for a prefix only, so the same words later in the
            // message stay. "--trace-cells: x" becomes "trace_cells: x".
            if (message.rfind(option, 0) == 0)
                message = "trace_cells" + message.substr(option.size());
            throw py::value_error(message);
        }
    }
    return {chosen.begin(), chosen.end()};
}

// The plotted cells in the order named, each once: a name is the first cell in list order
// that has it.
std::vector<std::int32_t> plottedIds(PySimulation& simulation, const py::iterable& cells) {
    // Unlike tracedIds this keeps the order of the arguments, so the result is in general not
    // sorted. Runs with the interpreter held, as it walks a Python iterable.
    std::vector<std::int32_t> ids;
    const auto add = [&ids](std::int32_t id) {
        // A linear search instead of a set, since a set would lose the order in which the cells
        // were named.
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    const CellNames given = cellArguments(cells, simulation.cellCount(), "plot");
    // Two cursors, one into the names and one into the ids. Each step of the loop advances exactly
    // one of them, as the flag in given.named says.
    std::size_t name = 0;
    std::size_t id = 0;
    for (const bool named : given.named) {
        if (!named) {
            // For "AA", 5, "B" the loop takes names[0], then ids[0], then names[1], and so returns
            // to the order of the call.
            add(given.ids[id++]);
            continue;
        }
        // Looked up one name at a time, so that the cells returned belong to this argument and
        // keep its position in the order.
        const batch::CellChoice choice =
            batch::chooseCells(simulation.simulation(), {given.names[name++]});
        // Must be tested before front() is taken below, as an unknown name need not have left a
        // cell to take.
        if (!choice.unknown.empty())
            throw py::value_error("plot: no cell is named '" + choice.unknown.front() + "'");
        add(static_cast<std::int32_t>(choice.cells.front()->place));
    }
    if (ids.empty())
        throw py::value_error("plot: name at least one cell");
    // Counted after duplicates were dropped: a cell given by name and again by id uses up one
    // place of the limit, not two.
    if (ids.size() > batch::PotentialPlot::maxCells)
        throw py::value_error("plot: at most " + std::to_string(batch::PotentialPlot::maxCells) +
                              " cells");
    // A reference into the current recording, not a copy, so it is good only while the caller's
    // held lasts. Its ascending order is what binary_search needs.
    const std::vector<std::int32_t>& traced = simulation.recording().request().traced;
    for (const std::int32_t plotted : ids) {
        if (!std::binary_search(traced.begin(), traced.end(), plotted))
            throw py::value_error("plot: the cell with the id " + std::to_string(plotted) +
                                  " is not traced; record(trace_cells=[...]) with it first");
    }
    return ids;
}

// Builds Python objects, so the interpreter must be held; the findings keep the order in which the
// check gave them.
py::list findingList(const std::vector<CheckFinding>& findings) {
    py::list list;
    for (const CheckFinding& finding : findings)
        list.append(py::cast(finding));
    return list;
}

// pybind11 decodes a returned std::string as UTF-8, so the Windows-1252 bytes are converted first.
// A lone byte 0xE4 would otherwise raise a decoding error in Python.
std::string utf8Text(const Text& text) {
    return cp1252ToUtf8(text.bytes());
}

// Tells numpy the fields of the two record types, under Python's spelling of the names:
// refractoryLeft appears as refractory_left.
void registerDtypes() {
    static std::once_flag once;
    // pybind11 fails on a second registration of the same type, while recordArray calls this for
    // every array it makes.
    std::call_once(once, [] {
        PYBIND11_NUMPY_DTYPE_EX(SpikeRecord, cycle, "cycle", id, "id");
        PYBIND11_NUMPY_DTYPE_EX(TraceRecord, cycle, "cycle", id, "id", potential, "potential",
                                refractoryLeft, "refractory_left");
    });
}

// Copied byte for byte: numpy's own copy of a structured array leaves the gaps between its
// fields undefined.
template <typename Record>
py::array recordArray(const std::vector<Record>& records) {
    // Comes before the array is created, since array_t looks up the registered dtype of Record
    // when it is constructed.
    registerDtypes();
    py::array_t<Record> array(static_cast<py::ssize_t>(records.size()));
    // data() of an empty vector may be null, and memcpy must not be given a null pointer even for
    // zero bytes. With no records the array simply has length 0.
    if (!records.empty())
        std::memcpy(array.mutable_data(), records.data(), records.size() * sizeof(Record));
    return readOnly(array);
}

constexpr const char* moduleDoc = R"(zellnetz: the spiking network simulator from Python.

The same engine as the programs zellnetz and zellnetz-batch: load a Network and a Schedule,
make a Simulation, step or run it, read the cells' state as numpy arrays, record firings and
traces, and write the batch program's tables and figures, byte for byte its files.

    import zellnetz
    sim = zellnetz.Simulation(zellnetz.Network.builtin())
    sim.record(trace_cells=["AA"])
    sim.run_until_stop()
    sim.spikes          # structured array (cycle, id)
)";

// The three factories differ only in where the text comes from and all end in loadNetwork. There
// is no constructor for Python, so a Network object always holds a loaded description.
void bindNetwork(py::module_& module) {
    py::class_<PyNetwork, std::shared_ptr<PyNetwork>>(
        module, "Network", R"(A network description, loaded by the description reader.

Make one with Network.builtin(), Network.from_file(path) or Network.from_text(text).
Its cells and synapses are tables (net.cells, net.synapses); net.check() gives the
findings of zellnetz-batch --check.)")
        .def_static(
            "builtin", [] { return loadNetwork(networkText()); },
            "The built-in network \"Alzheimer-Demenz\": 73 cells, 135 synapses.")
        .def_static(
            "from_file", [](const Path& path) { return loadNetwork(readFile(path, "network")); },
            "path"_a,
            R"(The description in the file (Windows-1252 bytes, as the programs read them).

Raises FileNotFoundError or another OSError when the file cannot be read, MemoryError when
it does not fit in memory.)")
        .def_static(
            "from_text", [](const py::object& text) { return loadNetwork(textArgument(text)); },
            "text"_a,
            R"(The description in a str, handed to the reader as Windows-1252 bytes.

bytes are taken as Windows-1252 as they stand. A str with a character that Windows-1252
lacks raises ValueError naming its line.)")
        .def(
            "check", [](const PyNetwork& network) { return findingList(network.check()); },
            R"(The findings of zellnetz-batch --check about the description.

A list of (line, severity, message): line from 1, severity "warning" or "error".)")
        .def_property_readonly("cell_count", &PyNetwork::cellCount, "The number of cells.")
        .def_property_readonly("synapse_count", &PyNetwork::synapseCount, "The number of synapses.")
        .def("__len__", &PyNetwork::cellCount)
        .def_property_readonly(
            "text", [](const PyNetwork& network) { return utf8Text(network.text()); },
            "The description as a str.")
        .def(
            "write_cells",
            [](const PyNetwork& network, const Path& path) {
                // The lambda uses only C++ objects, as writeFile runs it without the interpreter.
                writeFile([&] { network.writeCells(path.string()); });
            },
            "path"_a, "Writes the table of zellnetz-batch --cells.")
        .def("_cell_columns",
             [](const PyNetwork& network) {
                 // The columns are a local: arrayOf copies the numbers and pybind11 turns the
                 // names into a list of str, so nothing in the dict refers to it afterwards.
                 const CellColumns columns = network.cells();
                 return py::dict("id"_a = arrayOf(columns.id), "name"_a = columns.name,
                                 "row"_a = arrayOf(columns.row),
                                 "column"_a = arrayOf(columns.column),
                                 "threshold"_a = arrayOf(columns.threshold),
                                 "refractory"_a = arrayOf(columns.refractory));
             })
        .def("_synapse_columns",
             [](const PyNetwork& network) {
                 // One entry per synapse in every column, so index k means the same synapse
                 // throughout; source and target are ids as in the cell columns.
                 const SynapseColumns columns = network.synapses();
                 return py::dict("source"_a = arrayOf(columns.source),
                                 "target"_a = arrayOf(columns.target), "w"_a = arrayOf(columns.w),
                                 "d"_a = arrayOf(columns.d), "i"_a = arrayOf(columns.i),
                                 "m"_a = arrayOf(columns.m), "l"_a = arrayOf(columns.l));
             })
        .def("__repr__", [](const PyNetwork& network) {
            return "<zellnetz.Network of " + std::to_string(network.cellCount()) + " cells and " +
                   std::to_string(network.synapseCount()) + " synapses>";
        });
}

void bindSchedule(py::module_& module) {
    py::class_<PySchedule, std::shared_ptr<PySchedule>>(
        module, "Schedule", R"(A stimulus schedule, read by the schedule reader as a run reads it.

Make one with Schedule.builtin(), Schedule.from_file(path) or Schedule.from_text(text).)")
        .def_static(
            "builtin", [] { return std::make_shared<PySchedule>(scheduleText()); },
            "The built-in schedule.")
        .def_static(
            "from_file",
            [](const Path& path) {
                return std::make_shared<PySchedule>(readFile(path, "schedule"));
            },
            "path"_a,
            "The schedule in the file; raises FileNotFoundError or another OSError when it "
            "cannot be read.")
        .def_static(
            "from_text",
            [](const py::object& text) { return std::make_shared<PySchedule>(textArgument(text)); },
            "text"_a,
            "The schedule in a str (as Windows-1252 bytes); a character that Windows-1252 lacks "
            "raises ValueError naming its line.")
        .def(
            "check",
            [](const PySchedule& schedule, const PyNetwork& network) {
                // The network does the check because it holds the description that the schedule is
                // read against; the same schedule may give other findings over another network.
                return findingList(network.checkSchedule(schedule));
            },
            "network"_a,
            "The findings of zellnetz-batch --check about the schedule over the network, as "
            "(line, severity, message).")
        .def_property_readonly(
            "text", [](const PySchedule& schedule) { return utf8Text(schedule.text()); },
            "The schedule as a str.")
        .def("__repr__", [](const PySchedule& schedule) {
            // Text iterates line by line, so the distance between its ends is the number of lines.
            return "<zellnetz.Schedule of " +
                   std::to_string(std::distance(schedule.text().begin(), schedule.text().end())) +
                   " lines>";
        });
}

// The two calls that may run many cycles pass Signals::watched, so that Ctrl-C can end them
// between cycles; step runs a single cycle and does without the watch.
void bindRunning(py::class_<PySimulation>& simulation) {
    simulation
        .def(
            "step", [](PySimulation& s) { released(s, [&] { s.step(); }); },
            "One cycle, as the Space key runs it.")
        .def(
            "run_until_stop",
            [](PySimulation& s) {
                return released(
                    s, [&] { return s.runUntilStop(); }, Signals::watched);
            },
            R"(Runs to the schedule's next stop mark, as the "u" key does.

Returns False, running nothing, once the schedule has ended; so
`while sim.run_until_stop(): ...` visits every stop.)")
        .def(
            "run",
            [](PySimulation& s, std::int64_t cycles) {
                // Refused before the simulation is touched, so a negative count leaves it as it
                // was; 0 is accepted.
                if (cycles < 0)
                    throw py::value_error("run: the number of cycles is 0 or more");
                released(
                    s, [&] { s.run(cycles); }, Signals::watched);
            },
            "cycles"_a,
            "That many single cycles, past stop marks and the schedule's end, as "
            "zellnetz-batch --cycles runs them.")
        .def_property_readonly(
            "cycle", [](PySimulation& s) { return held(s, [&] { return s.simulation().cycle; }); },
            "The simulation's cycle: the number of cycles run.")
        .def_property_readonly(
            "schedule_done",
            [](PySimulation& s) { return held(s, [&] { return s.simulation().scheduleDone; }); },
            "Whether the schedule has ended.");
}

void bindState(py::class_<PySimulation>& simulation) {
    simulation
        .def_property_readonly(
            "potential",
            [](py::object self) {
                // self is taken as a Python object because it is needed twice: cast to reach the
                // engine, and as the owner that the array keeps alive. The template type must be
                // that of the field named in offsetof.
                return stateField<double>(self.cast<PySimulation&>(), self,
                                          offsetof(CellState, potential));
            },
            R"(Every cell's potential by id (list order, as the tables number cells); read-only.

A view of the engine's own store, which follows the run, where the store keeps the states
side by side (networks up to 131,072 cells); a copy of the moment beyond.)")
        .def_property_readonly(
            "refractory_left",
            [](py::object self) {
                return stateField<std::int32_t>(self.cast<PySimulation&>(), self,
                                                offsetof(CellState, refractoryLeft));
            },
            "Every cell's cycles of refractory period left, by id; read-only, a view as "
            "potential is.")
        .def(
            "record",
            [](PySimulation& s, bool spikes, const py::object& traceCells,
               std::int32_t traceEvery) {
                if (traceEvery < 1)
                    throw py::value_error("trace_every: 1 or more");
                // Built in full before record is called: an unknown cell throws here, and the
                // recording made so far stays. The second value tells trace_cells=None from an
                // empty list, as both yield no ids.
                RecordRequest request{spikes, !traceCells.is_none(), tracedIds(s, traceCells),
                                      traceEvery};
                held(s, [&] { s.record(std::move(request)); });
            },
            "spikes"_a = true, "trace_cells"_a = py::none(), "trace_every"_a = 1,
            R"(Records from this cycle on; what was recorded before is dropped.

spikes: every firing (sim.spikes), with the raster figure.
trace_cells: None, "all", or a list of names and ids; their potential and refractory
    period after every trace_every-th cycle (0, K, 2K, ...) (sim.trace).)")
        .def_property_readonly(
            "spikes",
            [](PySimulation& s) {
                // The records are copied inside held, so the vector is read in one piece; the
                // array then stays as it is when the run goes on.
                return held(s, [&] { return recordArray(s.recording().spikes()); });
            },
            "The firings recorded: a structured array (cycle, id), in the order of the cell "
            "update; a copy.")
        .def_property_readonly(
            "trace",
            [](PySimulation& s) {
                return held(s, [&] { return recordArray(s.recording().trace()); });
            },
            "The trace recorded: a structured array (cycle, id, potential, refractory_left); a "
            "copy.")
        .def_property_readonly(
            "recording_start",
            [](PySimulation& s) { return held(s, [&] { return s.recordingStart(); }); },
            "The cycle at which the recording started.")
        .def_property_readonly("drawn", &PySimulation::drawn,
                               "Whether the window is drawn in every cycle (for picture()).");
}

// A method that writes a file of the simulation's, the interpreter let go meanwhile.
template <typename Write>
auto writer(Write write) {
    // The inner lambda spells out its parameters so that pybind11 can derive the Python signature,
    // and it captures `write` by value because writer has returned long before the method is
    // called.
    return [write](PySimulation& s, const Path& path) {
        released(s, [&] { write(s, path.string()); });
    };
}

void bindOutputs(py::class_<PySimulation>& simulation) {
    simulation
        .def(
            "picture",
            [](PySimulation& s) {
                // The picture is made without the interpreter and kept in a C++ vector; the bytes
                // object is created only after released has returned, when Python objects may be
                // made again. It copies the vector.
                const std::vector<std::uint8_t> bytes = released(s, [&] { return s.picture(); });
                return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            },
            R"(The window's picture at the current cycle as PNG bytes: the pixels of
zellnetz-batch --png after the same cycles. Needs a simulation that draws (window=True).)")
        .def("raster", writer([](PySimulation& s, const std::string& path) {
                 s.recording().writeRaster(path);
             }),
             "path"_a,
             "Writes the batch program's spike raster of what was recorded (PNG, SVG or PDF, as "
             "the extension says).")
        .def(
            "plot",
            [](PySimulation& s, const Path& path, const py::iterable& cells) {
                // The cells are Python objects, so they are resolved to ids first, with the
                // interpreter held; the writing that follows needs only the ids and runs without
                // it.
                const std::vector<std::int32_t> ids = held(s, [&] { return plottedIds(s, cells); });
                released(s, [&] {
                    s.recording().writePlot(s.simulation(), s.network()->text(), ids,
                                            path.string());
                });
            },
            "path"_a, "cells"_a,
            "Writes the batch program's potential plot of the cells (names or ids, at most 50), "
            "which must be traced in every cycle of the recording.")
        .def("write_spikes", writer([](PySimulation& s, const std::string& path) {
                 s.recording().writeSpikes(s.simulation(), path);
             }),
             "path"_a, "Writes the table of zellnetz-batch --spikes (cycle,id,cell).")
        .def("write_trace", writer([](PySimulation& s, const std::string& path) {
                 s.recording().writeTrace(s.simulation(), s.network()->text(), path);
             }),
             "path"_a,
             "Writes the table of zellnetz-batch --trace (cycle,id,cell,potential,refractoryLeft).")
        .def("write_counts", writer([](PySimulation& s, const std::string& path) {
                 s.recording().writeCounts(s.simulation(), path);
             }),
             "path"_a, "Writes the table of zellnetz-batch --counts over the cycles recorded.")
        .def("write_state_dump",
             writer([](PySimulation& s, const std::string& path) { s.writeStateDump(path); }),
             "path"_a = Path("zustand.txt"),
             "Writes the window's state dump: every cell and synapse, the same bytes.");
}

// A bound on the history's memory that fits in a size on every machine the module builds for.
constexpr std::int64_t maxHistoryMb = 1 << 20;

// One class object is passed to the bind functions at the end, each adding its methods to the same
// Python class.
void bindSimulation(py::module_& module) {
    py::class_<PySimulation> simulation(
        module, "Simulation",
        R"(A simulation of a network over a schedule: the engine of zellnetz-batch.

Simulation(network, schedule=None, seed=0, transmit_percent=100, threads=1, window=None,
           history=False, history_memory_mb=32)

schedule None is the built-in schedule. seed, transmit_percent and threads are those of
zellnetz-batch (every thread count gives the same bits). window: whether the window is
drawn in every cycle, for picture() and the notebook's picture; None draws networks below
40,000 cells. history: whether to keep the run's history from its start, for go_to(),
run_until(), cell() and synapse(); its checkpoints, pictures and records take about
history_memory_mb MB. A description that names a missing cell raises ValueError.

Long calls let other Python threads run; Ctrl-C stops a run after the cycle under way with
KeyboardInterrupt, and the simulation can go on from there.)");
    simulation.def(
        py::init([](std::shared_ptr<PyNetwork> network, std::shared_ptr<PySchedule> schedule,
                    std::uint64_t seed, std::int32_t transmitPercent, std::int32_t threads,
                    std::optional<bool> window, bool history, std::int64_t historyMemoryMb) {
            // pybind11 accepts None for a shared_ptr argument and passes null, so this has to be
            // refused by hand.
            if (!network)
                throw py::type_error("Simulation needs a zellnetz.Network");
            // Checked even when history is False. The upper bound also keeps the shift below in
            // range, as it runs only on values that passed here.
            if (historyMemoryMb < 1 || historyMemoryMb > maxHistoryMb)
                throw py::value_error("history_memory_mb must lie in 1 .. " +
                                      std::to_string(maxHistoryMb));
            // None arrives as a null pointer and selects the built-in text. The zn:: is needed:
            // the variable being declared already hides the function of the same name in its own
            // initializer.
            const Text scheduleText = schedule ? schedule->text() : zn::scheduleText();
            SimulationOptions options{seed, transmitPercent, threads, window, std::nullopt};
            // Without history the option stays empty. The shift turns MB into bytes: the default
            // 32 becomes 33,554,432.
            if (history)
                options.historyBytes = static_cast<std::size_t>(historyMemoryMb) << 20;
            // Released only after the argument checks, which raise Python exceptions; what follows
            // works on C++ objects alone, so other Python threads run while the simulation is
            // made.
            const py::gil_scoped_release released;
            try {
                return std::make_unique<PySimulation>(std::move(network), scheduleText, options);
            } catch (const std::bad_alloc&) {
                throw OutOfMemory("out of memory while making the network");
            }
        }),
        "network"_a, "schedule"_a = py::none(), "seed"_a = 0, "transmit_percent"_a = 100,
        "threads"_a = 1, "window"_a = py::none(), "history"_a = false, "history_memory_mb"_a = 32);
    simulation.def_property_readonly("network", &PySimulation::network, "The network it runs.");
    // Makes a new Schedule object at each access, so two reads are equal in text but are not the
    // same Python object; the network property hands out a shared pointer instead.
    simulation.def_property_readonly(
        "schedule",
        [](const PySimulation& s) { return std::make_shared<PySchedule>(s.schedule()); },
        "The schedule it reads.");
    bindRunning(simulation);
    bindState(simulation);
    bindOutputs(simulation);
    bindHistory(simulation);
    simulation.def("__repr__", [](PySimulation& s) {
        // Goes through held like the other readers, so the cycle shown is not read in the middle
        // of another thread's call.
        return held(s, [&] {
            return "<zellnetz.Simulation at cycle " + std::to_string(s.simulation().cycle) +
                   " of " + std::to_string(s.cellCount()) + " cells>";
        });
    });
}

}  // namespace

}  // namespace zn::python

// Runs once at import, with the interpreter held, on the importing thread.
PYBIND11_MODULE(_zellnetz, module) {
    using namespace zn::python;
    module.doc() = moduleDoc;
    module.attr("__version__") = zn::cli::buildVersion;
    // Set up before any class is bound, so that no method of the module can be called without it.
    translateFailures();
    noteMainThread();
    // Network and Schedule come before Simulation, whose constructor takes both: pybind11 writes
    // the signatures when a method is bound and can name only classes it already knows.
    bindNetwork(module);
    bindSchedule(module);
    bindSimulation(module);
}
