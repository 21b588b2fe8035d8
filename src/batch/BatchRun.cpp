// The batch program: reads the options and files, runs the simulation as the window's commands
// would, and writes the tables and pictures asked for.
#include "batch/BatchRun.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

#include "batch/BatchHooks.h"
#include "batch/CsvRecorders.h"
#include "batch/Engine.h"
#include "batch/NetworkGenerator.h"
#include "batch/Options.h"
#include "batch/PngFile.h"
#include "batch/Progress.h"
#include "batch/RasterPlot.h"
#include "batch/TextLines.h"
#include "model/BuiltinNetwork.h"
#include "output/StateDump.h"
#include "platform/Fonts.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"

namespace zn::batch {

namespace {

constexpr const char* programName = "zellnetz-batch";

// A failure that ends the program with the failure status and a one-line message.
struct Failure {
    std::string message;
};

std::string describe(const IoError& error) {
    return error.file() + ": " + error.reason();
}

void writeLines(const std::vector<std::string>& lines, const std::string& path) {
    OutputFile file(path, OutputFile::Mode::Replace);
    for (const std::string& line : lines) {
        file.write(line);
        file.write("\r\n");
    }
    file.close();
}

std::vector<std::string> readInput(const std::optional<std::string>& path,
                                   const std::vector<std::string>& builtIn, const char* what) {
    if (!path)
        return builtIn;
    try {
        return readLines(*path);
    } catch (const IoError& error) {
        throw Failure{std::string("cannot read the ") + what + " " + describe(error)};
    }
}

void generate(const Options& options) {
    if (options.copies > maxCopies)
        throw Failure{"option '--copies' allows at most " + std::to_string(maxCopies)};
    try {
        writeLines(makeNetwork(options.copies, options.extraSynapses), *options.makeNetwork);
        if (options.makeSchedule)
            writeLines(makeSchedule(options.copies), *options.makeSchedule);
    } catch (const IoError& error) {
        throw Failure{"cannot write " + describe(error)};
    }
}

void run(const Options& options, Streams streams) {
    std::vector<std::string> description = readInput(options.network, networkText(), "network");
    std::vector<std::string> schedule = readInput(options.schedule, scheduleText(), "schedule");

    std::unique_ptr<WindowEngine> window;
    std::unique_ptr<Engine> plain;
    if (options.needsWindow())
        window = makeWindowEngine(std::move(description), schedule);
    else
        plain = makePlainEngine(std::move(description), schedule);
    Engine& engine = window ? static_cast<Engine&>(*window) : *plain;
    Simulation& simulation = engine.simulation();

    std::unique_ptr<SpikeCsv> spikes;
    std::unique_ptr<TraceCsv> trace;
    try {
        if (options.spikes)
            spikes = std::make_unique<SpikeCsv>(*options.spikes);
        if (options.trace)
            trace = std::make_unique<TraceCsv>(*options.trace);
    } catch (const IoError& error) {
        throw Failure{"cannot write " + describe(error)};
    }

    engine.start();
    if (simulation.netError) {
        std::string message = "the network names a cell that does not exist; see ";
        message += Simulation::protocolFileName;
        if (!engine.firstError().empty())
            message += " (" + engine.firstError() + ")";
        throw Failure{message};
    }
    if (!options.pacing)
        simulation.settings.speed = -1;
    // A thread beyond one per core only waits for a core.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    simulation.setThreads(options.threads ? static_cast<std::size_t>(*options.threads) : cores);

    std::unique_ptr<RasterPlot> raster;
    if (options.raster)
        raster = std::make_unique<RasterPlot>(simulation, schedule);
    std::optional<Progress> progress;
    if (streams.errIsTerminal && !options.quiet)
        progress.emplace(streams.err, options.cycles.value_or(0));
    Observers& observers = engine.observers();
    if (spikes)
        observers.add(*spikes);
    if (trace)
        observers.add(*trace);
    if (raster)
        observers.add(*raster);
    if (progress)
        observers.add(*progress);

    try {
        if (options.cycles) {
            for (std::int32_t k = 0; k < *options.cycles; ++k)
                engine.singleCycle();
        } else {
            while (!simulation.scheduleDone)
                engine.runUntilStop();
        }
        if (progress)
            progress->finish();
        if (spikes)
            spikes->finish();
        if (trace)
            trace->finish();
        if (options.png)
            writePng(window->clientArea(), *options.png);
        if (options.dump)
            writeStateDump(simulation, *options.dump);
        if (options.pcl)
            window->print(*options.pcl, false);
        if (options.bmp)
            window->print(*options.bmp, true);
        if (raster) {
            Fonts fonts;
            writePng(raster->draw(fonts), *options.raster);
        }
    } catch (const IoError& error) {
        if (progress)
            progress->finish();
        throw Failure{"cannot write " + describe(error)};
    }
}

}  // namespace

int runBatch(const std::vector<std::string>& arguments, Streams streams) {
    const ParseResult parsed = parseOptions(arguments);
    if (!parsed.error.empty()) {
        streams.err << programName << ": " << parsed.error << " (see --help)\n";
        return exitFailure;
    }
    const Options& options = parsed.options;
    if (options.help) {
        streams.out << helpText();
        return exitOk;
    }
    try {
        if (options.makeNetwork)
            generate(options);
        else
            run(options, streams);
    } catch (const Failure& failure) {
        streams.err << programName << ": " << failure.message << "\n";
        return exitFailure;
    }
    return exitOk;
}

}  // namespace zn::batch
