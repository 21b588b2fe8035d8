// The batch program: reads the options and files, runs the simulation as the window's commands
// would, and writes the tables and pictures asked for.
#include "batch/BatchRun.h"

#include <memory>
#include <optional>

#include "app/TextLines.h"
#include "batch/BatchHooks.h"
#include "batch/Check.h"
#include "batch/DataFiles.h"
#include "batch/Engine.h"
#include "batch/FigureRequests.h"
#include "batch/NetworkGenerator.h"
#include "batch/NeuronExport.h"
#include "batch/Options.h"
#include "batch/PngFile.h"
#include "batch/Progress.h"
#include "batch/Snapshots.h"
#include "model/BuiltinNetwork.h"
#include "output/StateDump.h"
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

// Every file asked for is checked before the run, so that none fails after a long one.
void checkOutputPaths(const Options& options) {
    if (std::string twice = sameFileProblem(options.outputs); !twice.empty())
        throw Failure{twice};
    for (const OutputPath& output : options.outputs) {
        const std::string problem = outputPathProblem(output.path);
        if (!problem.empty())
            throw Failure{"cannot write " + output.path + " (" + output.option + "): " + problem};
    }
}

// The snapshots' folder may still be missing: it is made when the run starts.
void checkSnapshotFolder(const Options& options) {
    if (!options.figures.snapshots)
        return;
    const std::string& folder = *options.figures.snapshots;
    const std::string problem = snapshotFolderProblem(folder);
    if (!problem.empty())
        throw Failure{"cannot write " + folder + " (--snapshots): " + problem};
}

void generate(const Options& options) {
    // One copy is the built-in texts as they stand: a template to edit.
    const bool builtIn = options.copies == 1 && options.extraSynapses == 0;
    try {
        writeLines(builtIn ? networkText() : makeNetwork(options.copies, options.extraSynapses),
                   *options.makeNetwork);
        if (options.makeSchedule)
            writeLines(builtIn ? scheduleText() : makeSchedule(options.copies),
                       *options.makeSchedule);
    } catch (const IoError& error) {
        throw Failure{"cannot write " + describe(error)};
    }
}

// Loads the network as a run would and writes the folder instead of running it.
void exportToNeuron(const Options& options) {
    std::vector<std::string> description = readInput(options.network, networkText(), "network");
    std::vector<std::string> schedule = readInput(options.schedule, scheduleText(), "schedule");
    std::unique_ptr<Engine> engine = makePlainEngine(std::move(description), schedule);
    Simulation& simulation = engine->simulation();
    engine->start();
    if (simulation.netError)
        throw Failure{std::string("the network names a cell that does not exist; see ") +
                      Simulation::protocolFileName};
    ExportRun exported;
    exported.cycles = options.cycles;
    exported.seed = options.seed.value_or(0);
    exported.transmitPercent =
        options.transmitPercent.value_or(simulation.settings.transmitPercent);
    try {
        exportNeuron(simulation.network, schedule, exported, *options.exportNeuron);
    } catch (const IoError& error) {
        throw Failure{"cannot write " + describe(error)};
    }
}

// Reads both files and reports their faults; the exit status says how bad they are.
int check(const Options& options, Streams streams) {
    const std::vector<std::string> description =
        readInput(options.network, networkText(), "network");
    const std::vector<std::string> schedule =
        readInput(options.schedule, scheduleText(), "schedule");
    const std::string networkName = options.network.value_or("(built-in network)");
    const std::string scheduleName = options.schedule.value_or("(built-in schedule)");
    const std::vector<Finding> findings =
        checkFiles(description, networkName, schedule, scheduleName);
    for (const Finding& finding : findings)
        streams.out << findingLine(finding) << "\n";
    streams.out << networkName << ", " << scheduleName << ": " << summary(findings) << "\n";
    return checkStatus(findings);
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
    if (options.transmitPercent)
        simulation.settings.transmitPercent = *options.transmitPercent;
    if (options.seed)
        simulation.random = Random(*options.seed);

    std::optional<DataFiles> data;
    try {
        data.emplace(options, simulation.network);
    } catch (const UnknownCell& unknown) {
        throw Failure{unknown.what()};
    } catch (const IoError& error) {
        throw Failure{"cannot write " + describe(error)};
    }

    std::unique_ptr<RunFigures> figures;
    try {
        figures = std::make_unique<RunFigures>(options.figures, simulation, schedule);
    } catch (const FigureRequestError& error) {
        throw Failure{error.what()};
    } catch (const IoError& error) {
        throw Failure{"cannot write " + describe(error)};
    }
    std::optional<Progress> progress;
    if (streams.errIsTerminal && !options.quiet)
        progress.emplace(streams.err,
                         options.cycles ? *options.cycles : cyclesToScheduleEnd(schedule));
    Observers& observers = engine.observers();
    data->attach(observers);
    figures->observe(observers);
    if (progress)
        observers.add(*progress);

    try {
        const auto commandDone = [&] {
            if (window)
                figures->commandDone(window->clientArea());
        };
        if (options.cycles) {
            for (std::int32_t k = 0; k < *options.cycles; ++k) {
                engine.singleCycle();
                commandDone();
            }
        } else {
            while (!simulation.scheduleDone) {
                engine.runUntilStop();
                commandDone();
            }
        }
        if (progress)
            progress->finish();
        data->finish();
        if (options.png)
            writePng(window->clientArea(), *options.png);
        if (options.dump)
            writeStateDump(simulation, *options.dump);
        if (options.pcl)
            window->print(*options.pcl, false);
        if (options.bmp)
            window->print(*options.bmp, true);
        figures->write();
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
    if (!parsed.text.empty()) {
        streams.out << parsed.text;
        return exitOk;
    }
    const Options& options = parsed.options;
    try {
        checkOutputPaths(options);
        if (options.check)
            return check(options, streams);
        checkSnapshotFolder(options);
        if (options.makeNetwork)
            generate(options);
        else if (options.exportNeuron)
            exportToNeuron(options);
        else
            run(options, streams);
    } catch (const Failure& failure) {
        streams.err << programName << ": " << failure.message << "\n";
        return exitFailure;
    }
    return exitOk;
}

}  // namespace zn::batch
