// zn-peer-export: loads a description and a schedule with the engine's own readers and writes
// the records as loaded (after the fill step) and the stimuli of the schedule, for the Brian2
// peer of the benchmark to read. Every real is written in round-trip form, cells in list order.
// With --threads it times the engine's cycles instead, as the peer times its own.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/TextLines.h"
#include "model/BuiltinNetwork.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"

namespace {

constexpr const char* usage =
    "usage: zn-peer-export [--network FILE] [--schedule FILE] --cycles N --out DIR\n"
    "  writes DIR/cells.tsv, DIR/synapses.tsv and DIR/stimuli.tsv (default: the built-in\n"
    "  network and schedule); the stimuli are those of cycles 0 to N - 1\n"
    "       zn-peer-export [--network FILE] [--schedule FILE] --cycles N --threads T\n"
    "  runs N single cycles without pacing on T threads, as zellnetz-batch --cycles N\n"
    "  --no-pacing --threads T does, and prints \"seconds: S\", the wall time of the cycles\n"
    "  alone\n";

// Exactly one of out and threads is set once parse succeeds, and that choice selects the mode. The
// -1 in cycles marks the option as not given, since 0 is a valid count.
struct Arguments {
    std::optional<std::string> network;
    std::optional<std::string> schedule;
    std::int32_t cycles = -1;
    std::string out;
    std::int32_t threads = 0;  // 0: write the files
};

// The whole value must be a decimal number that fits: "12x" fails because the conversion ends
// before the last character, and an overflow reports an error. A negative number is rejected only
// after it has been stored, so count is meaningful only when the result is true.
bool parseCount(const std::string& value, std::int32_t& count) {
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    return error == std::errc() && end == value.data() + value.size() && count >= 0;
}

std::optional<Arguments> parse(int argc, char** argv) {
    Arguments arguments;
    // Options are taken as name and value pairs. A last name without a value never enters the loop
    // and is caught by the parity test below.
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string name = argv[k];
        const std::string value = argv[k + 1];
        if (name == "--network") {
            arguments.network = value;
        } else if (name == "--schedule") {
            arguments.schedule = value;
        } else if (name == "--cycles") {
            if (!parseCount(value, arguments.cycles))
                return std::nullopt;
        } else if (name == "--threads") {
            if (!parseCount(value, arguments.threads) || arguments.threads == 0)
                return std::nullopt;
        } else if (name == "--out") {
            arguments.out = value;
        } else {
            return std::nullopt;
        }
    }
    // argc includes the program name, so complete pairs make it odd: "--cycles 5 --out d" gives 5.
    // The last comparison is true when both or neither of --out and --threads were given: with
    // neither, both sides are true; with both, both are false.
    if (argc % 2 == 0 || arguments.cycles < 0 || arguments.out.empty() == (arguments.threads == 0))
        return std::nullopt;
    return arguments;
}

// Without a precision argument to_chars writes the shortest text that reads back as the same
// double, 0.1 as "0.1". It adds no terminating zero, so the string's end comes from result.ptr.
std::string real(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Names are bytes that may hold anything but a space: written as hex, they stay one field.
std::string hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        // A plain char may be signed, and a byte above 127 would then give a negative index into
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    // An empty name would leave an empty field; "-" is not a hex digit, so it cannot be mistaken
    // for a name.
    return text.empty() ? "-" : text;
}

// One tab-separated file, with its header line written on construction. Nothing checks a row
// against the header, so each caller must keep its fields in the header's order and number.
class Table {
  public:
    Table(const std::string& path, const char* header)
        : file_(path, zn::OutputFile::Mode::Truncate) {
        file_.write(header);
        file_.write("\n");
    }
    void row(const std::vector<std::string>& fields) {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (k > 0)
                file_.write("\t");
            file_.write(fields[k]);
        }
        file_.write("\n");
    }
    void close() { file_.close(); }

  private:
    zn::OutputFile file_;
};

void writeCells(zn::Network& network, const std::string& dir) {
    Table table(dir + "/cells.tsv",
                "name\ts\ta\tr\tv\tvRest\tg\th\tpotential\trefractoryLeft\tweightsFixed");
    for (const zn::TZelle* cell : network.cellsInListOrder()) {
        table.row({hex(cell->name()), real(cell->s), real(cell->a), std::to_string(cell->r),
                   real(cell->v), real(cell->vRest), real(cell->g), real(cell->h),
                   real(cell->potential()), std::to_string(cell->refractoryLeft()),
                   network.kindOf(*cell).weightsFixed ? "1" : "0"});
    }
    table.close();
}

void writeSynapses(zn::Network& network, const std::string& dir) {
    // Maps each cell's address to its place in the list, which is also its row in cells.tsv
    // counted from 0 after the header. Source and target are written as these numbers.
    std::unordered_map<const zn::TZelle*, std::size_t> place;
    const std::vector<zn::TZelle*>& cells = network.cellsInListOrder();
    for (std::size_t k = 0; k < cells.size(); ++k)
        place.emplace(cells[k], k);
    Table table(dir + "/synapses.tsv", "source\ttarget\tw\td\ti\tm\tl\tcountdown");
    for (std::size_t k = 0; k < cells.size(); ++k) {
        for (const zn::TSynapse* y = cells[k]->synapses; y; y = y->next) {
            // A synapse without a target gets -1, which no row number can be. A target outside the
            // list makes at() throw, and main then ends with status 2.
            const std::string target = y->target ? std::to_string(place.at(y->target)) : "-1";
            table.row({std::to_string(k), target, real(y->w), std::to_string(y->d), real(y->i),
                       real(y->m), real(y->l), std::to_string(network.countdown(*y))});
        }
    }
    table.close();
}

// The entries the schedule step applies in cycles 0 to cycles - 1, cycle by cycle in the order
// it applies them; the stop mark and names of no cell change no potential and are left out.
void writeStimuli(zn::Simulation& simulation, const zn::Text& schedule, std::int32_t cycles,
                  const std::string& dir) {
    std::unordered_map<const zn::TZelle*, std::size_t> place;
    const std::vector<zn::TZelle*>& cells = simulation.network.cellsInListOrder();
    for (std::size_t k = 0; k < cells.size(); ++k)
        place.emplace(cells[k], k);
    Table table(dir + "/stimuli.tsv", "cycle\tcell");
    // The reader holds one entry at a time in nextCycle and nextName. With entries at cycles 0, 0
    // and 5, the inner loop takes both at 0, then cycle jumps straight to 5. If the next entry
    // lies before the current cycle, cycle + 1 makes the outer condition fail and the export ends
    // there.
    zn::ScheduleReader reader;
    reader.start(schedule);
    for (std::int32_t cycle = 0; cycle < cycles && reader.nextCycle >= cycle;) {
        bool ended = false;
        while (!ended && reader.nextCycle == cycle) {
            if (const zn::TZelle* cell = simulation.network.findCell(reader.nextName))
                table.row({std::to_string(cycle), std::to_string(place.at(cell))});
            // The entry must be used before this call, which replaces it with the next one and
            // returns false when there is none.
            ended = !reader.advance(schedule);
        }
        if (ended)
            break;
        // No entry falls in the cycles before the next one.
        cycle = reader.nextCycle > cycle ? reader.nextCycle : cycle + 1;
    }
    table.close();
}

// The cycles alone, from the end of the load: the time the peer's run reports of its own.
double cycleSeconds(zn::Simulation& simulation, std::int32_t cycles, std::int32_t threads) {
    // Pacing is turned off and the thread count set before the clock starts, so neither step
    // counts in the result.
    simulation.settings.speed = -1;
    simulation.setThreads(static_cast<std::size_t>(threads));
    const auto start = std::chrono::steady_clock::now();
    // The count alone ends the run; scheduleDone is not consulted, so exactly the requested number
    // of cycles is timed.
    for (std::int32_t k = 0; k < cycles; ++k)
        simulation.singleCycle();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

zn::Text readOr(const std::optional<std::string>& path, const zn::Text& builtIn) {
    // The test is whether the option was given, so an empty file name still goes to readText
    // rather than to the built-in text.
    return path ? zn::readText(*path) : builtIn;
}

}  // namespace

// Status 2 stands for bad arguments, a network with an unknown cell name, and any exception; 0
// means that the files or the time were written.
int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parse(argc, argv);
    if (!arguments) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        // Kept in a variable because it is used twice: the simulation is built from it and
        // writeStimuli reads it again, so both see the same entries.
        zn::Text schedule = readOr(arguments->schedule, zn::scheduleText());
        zn::SimulationHooks hooks;
        zn::Simulation simulation(hooks, readOr(arguments->network, zn::networkText()), schedule);
        // The records are exported from the state this call leaves, and netError is tested only
        // after it.
        simulation.initialise();
        if (simulation.netError) {
            std::fputs("zn-peer-export: the network names a cell that does not exist\n", stderr);
            return 2;
        }
        if (arguments->threads != 0) {
            const double seconds = cycleSeconds(simulation, arguments->cycles, arguments->threads);
            // Seventeen significant digits are enough for any double to read back unchanged.
            std::printf("seconds: %.17g\n", seconds);
            return 0;
        }
        // No cycle has run at this point, so both tables show the starting state; writeStimuli
        // only looks cells up and runs none either.
        writeCells(simulation.network, arguments->out);
        writeSynapses(simulation.network, arguments->out);
        writeStimuli(simulation, schedule, arguments->cycles, arguments->out);
    } catch (const std::exception& error) {
        // Tables finished before the failure stay in the folder, as nothing here removes them.
        std::fprintf(stderr, "zn-peer-export: %s\n", error.what());
        return 2;
    }
    return 0;
}
