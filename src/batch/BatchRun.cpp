// The batch program: reads the options and files, runs the simulation as the window's commands
// would, and writes the tables and pictures asked for.
#include "batch/BatchRun.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "app/TextLines.h"
#include "batch/Engine.h"
#include "batch/Options.h"
#include "batch/OutputPaths.h"
#include "batch/Progress.h"
#include "check/Check.h"
#include "export/neuron/NeuronExport.h"
#include "figures/FigureRequests.h"
#include "figures/PngFile.h"
#include "figures/Snapshots.h"
#include "model/BuiltinNetwork.h"
#include "model/generate/NetworkGenerator.h"
#include "output/StateDump.h"
#include "platform/Interrupt.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"
#include "tables/DataFiles.h"
#include "tables/Observers.h"

namespace zn::batch {

namespace {

constexpr const char* programName = "zellnetz-batch";

// A failure that ends the program with a status and a one-line message.
struct Failure {
    std::string message;
    int status = exitFailure;
};

std::string describe(const IoError& error) {
    return error.file() + ": " + error.reason();
}

// A file that cannot be written: as the user named it (with the option that named it, when the
// check comes before the run), and why.
Failure cannotWrite(const std::string& file, const std::string& reason) {
    return {"cannot write " + file + ": " + reason};
}

Failure cannotWrite(const IoError& error) {
    return cannotWrite(error.file(), error.reason());
}

// The network (its text, its records, the window over it) did not fit in memory.
Failure networkBeyondMemory() {
    return {"out of memory while making the network"};
}

// A description that names a cell it never makes; the protocol file says which.
std::string missingCell() {
    return std::string("the network names a cell that does not exist; see ") +
           Simulation::protocolFileName;
}

Failure interruption(const Interrupted& interrupted, const std::string& where) {
    return {"interrupted" + where + "; no output file was replaced", 128 + interrupted.signal()};
}

void writeText(const Text& text, const std::string& path) {
    OutputFile file(path, OutputFile::Mode::Replace);
    for (const std::string_view line : text) {
        file.write(line);
        file.write("\r\n");
    }
    file.close();
}

Text readInput(const std::optional<std::string>& path, const Text& builtIn, const char* what) {
    if (!path)
        return builtIn;
    try {
        return readText(*path);
    } catch (const IoError& error) {
        throw Failure{std::string("cannot read the ") + what + " " + describe(error)};
    } catch (const std::bad_alloc&) {
        throw Failure{"out of memory while reading " + *path};
    }
}

// Every file asked for is checked before the run, so that none fails after a long one.
void checkOutputPaths(const Options& options) {
    if (std::string shared = standardOutputProblem(options.outputs); !shared.empty())
        throw Failure{shared};
    if (std::string twice = sameFileProblem(options.outputs); !twice.empty())
        throw Failure{twice};
    for (const OutputPath& output : options.outputs) {
        const std::string problem = outputPathProblem(output.path);
        if (!problem.empty())
            throw cannotWrite(output.path + " (" + output.option + ")", problem);
    }
}

// The snapshots' folder may still be missing: it is made when the run starts.
void checkSnapshotFolder(const Options& options) {
    if (!options.figures.snapshots)
        return;
    const std::string& folder = *options.figures.snapshots;
    const std::string problem = snapshotFolderProblem(folder);
    if (!problem.empty())
        throw cannotWrite(folder + " (--snapshots)", problem);
}

void generate(const Options& options) {
    if (options.copies > maxCopies)
        throw Failure{"option '--copies' allows at most " + std::to_string(maxCopies)};
    const std::string tooLarge = generatedSizeError(options.copies, options.extraSynapses);
    if (!tooLarge.empty())
        throw Failure{tooLarge};
    // One copy is the built-in texts as they stand: a template to edit.
    const bool builtIn = options.copies == 1 && options.extraSynapses == 0;
    try {
        writeText(builtIn ? networkText() : makeNetwork(options.copies, options.extraSynapses),
                  *options.makeNetwork);
        if (options.makeSchedule)
            writeText(builtIn ? scheduleText() : makeSchedule(options.copies),
                      *options.makeSchedule);
    } catch (const IoError& error) {
        throw cannotWrite(error);
    } catch (const std::bad_alloc&) {
        throw networkBeyondMemory();
    } catch (const Interrupted& interrupted) {
        throw interruption(interrupted, "");
    }
}

// Loads the network as a run would and writes the folder instead of running it.
void exportToNeuron(const Options& options) {
    Text description = readInput(options.network, networkText(), "network");
    const Text schedule = readInput(options.schedule, scheduleText(), "schedule");
    std::unique_ptr<Engine> engine = makePlainEngine(std::move(description), schedule);
    Simulation& simulation = engine->simulation();
    engine->start();
    if (simulation.netError)
        throw Failure{missingCell()};
    ExportRun exported;
    exported.cycles = options.cycles;
    exported.seed = options.seed.value_or(0);
    exported.transmitPercent =
        options.transmitPercent.value_or(simulation.settings.transmitPercent);
    try {
        exportNeuron(simulation.network, schedule, exported, *options.exportNeuron);
    } catch (const IoError& error) {
        throw cannotWrite(error);
    }
}

// Reads both files and reports their faults; the exit status says how bad they are.
int check(const Options& options, Streams streams) {
    const Text description = readInput(options.network, networkText(), "network");
    const Text schedule = readInput(options.schedule, scheduleText(), "schedule");
    const std::string networkName = options.network.value_or("(built-in network)");
    const std::string scheduleName = options.schedule.value_or("(built-in schedule)");
    const std::vector<Finding> findings =
        checkFiles(description, networkName, schedule, scheduleName);
    for (const Finding& finding : findings)
        streams.out << findingLine(finding) << "\n";
    streams.out << networkName << ", " << scheduleName << ": " << summary(findings) << "\n";
    return checkStatus(findings);
}

// The files a run writes: all opened before the first cycle, so that a name that cannot be
// written fails at once, and all replaced together at the end, so that a failure or an
// interruption replaces none of them.
class RunOutputs {
  public:
    explicit RunOutputs(const Options& options) {
        open(png, options.png);
        open(dump, options.dump);
        open(pcl, options.pcl);
        open(bmp, options.bmp);
    }

    // Flushes and closes every file; their temporaries wait for replaceTargets().
    void completeAll() {
        for (OutputFile* file : files())
            file->complete();
    }
    // Renames each temporary over its target with no interruption between.
    void replaceTargets() {
        const std::vector<OutputFile*> all = files();
        const HeldInterrupts held;
        for (OutputFile* file : all)
            file->close();
    }

    // The tables need the loaded network to name its cells, so they open once it is there.
    std::optional<DataFiles> tables;
    std::optional<OutputFile> png;
    std::optional<OutputFile> dump;
    std::optional<OutputFile> pcl;
    std::optional<OutputFile> bmp;

  private:
    std::vector<OutputFile*> files() {
        std::vector<OutputFile*> all;
        if (tables)
            all = tables->files();
        for (std::optional<OutputFile>* file : {&png, &dump, &pcl, &bmp}) {
            if (*file)
                all.push_back(&**file);
        }
        return all;
    }
    static void open(std::optional<OutputFile>& file, const std::optional<std::string>& path) {
        if (path)
            file.emplace(*path, OutputFile::Mode::Replace);
    }
};

// Ends a run at the end of the cycle in which a signal arrived.
class InterruptCheck : public CycleObserver {
  public:
    void cycleFinished(const Simulation&, std::int32_t) override { throwIfInterrupted(); }
};

void runCycles(const Options& options, Engine& engine, WindowEngine* window, RunFigures& figures) {
    Simulation& simulation = engine.simulation();
    const auto commandDone = [&] {
        if (window)
            figures.commandDone(window->clientArea());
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
}

// The figures replace their files as they are written, after everything else is complete and
// just before the rest replace theirs.
void writeResults(RunOutputs& outputs, Engine& engine, WindowEngine* window, RunFigures& figures) {
    outputs.tables->writeFinalRows();
    if (outputs.png)
        writePng(window->clientArea(), *outputs.png);
    if (outputs.dump)
        writeStateDump(engine.simulation(), *outputs.dump);
    if (outputs.pcl)
        window->print(*outputs.pcl, false);
    if (outputs.bmp)
        window->print(*outputs.bmp, true);
    outputs.completeAll();
    figures.write();
    outputs.replaceTargets();
}

std::unique_ptr<Engine> makeEngine(const Options& options, Text description, Text schedule) {
    try {
        if (options.needsWindow())
            return makeWindowEngine(std::move(description), std::move(schedule));
        return makePlainEngine(std::move(description), std::move(schedule));
    } catch (const std::bad_alloc&) {
        throw networkBeyondMemory();
    }
}

void run(const Options& options, Streams streams) {
    std::optional<RunOutputs> outputs;
    std::unique_ptr<Engine> engine;
    try {
        const Text description = readInput(options.network, networkText(), "network");
        const Text schedule = readInput(options.schedule, scheduleText(), "schedule");
        try {
            outputs.emplace(options);
        } catch (const IoError& error) {
            throw cannotWrite(error);
        }
        engine = makeEngine(options, description, schedule);
        try {
            engine->start();
        } catch (const std::bad_alloc&) {
            throw networkBeyondMemory();
        }
        Simulation& simulation = engine->simulation();
        if (simulation.netError) {
            std::string message = missingCell();
            if (!engine->firstError().empty())
                message += " (" + engine->firstError() + ")";
            throw Failure{message};
        }
        if (!options.pacing)
            simulation.settings.speed = -1;
        if (options.transmitPercent)
            simulation.settings.transmitPercent = *options.transmitPercent;
        if (options.seed)
            simulation.random = Random(*options.seed);
        // A thread beyond one per core would only wait for a core.
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        simulation.setThreads(options.threads ? static_cast<std::size_t>(*options.threads) : cores);

        try {
            outputs->tables.emplace(options.tables, simulation.network);
        } catch (const UnknownCell& unknown) {
            throw Failure{unknown.what()};
        } catch (const IoError& error) {
            throw cannotWrite(error);
        }

        std::unique_ptr<RunFigures> figures;
        try {
            figures = std::make_unique<RunFigures>(options.figures, simulation, schedule);
        } catch (const FigureRequestError& error) {
            throw Failure{error.what()};
        } catch (const IoError& error) {
            throw cannotWrite(error);
        }
        std::optional<Progress> progress;
        if (streams.errIsTerminal && !options.quiet)
            progress.emplace(streams.err,
                             options.cycles ? *options.cycles : cyclesToScheduleEnd(schedule));
        InterruptCheck interruptCheck;
        Observers& observers = engine->observers();
        outputs->tables->attach(observers);
        figures->observe(observers);
        if (progress)
            observers.add(*progress);
        observers.add(interruptCheck);

        try {
            WindowEngine* window = dynamic_cast<WindowEngine*>(engine.get());
            runCycles(options, *engine, window, *figures);
            if (progress)
                progress->finish();
            writeResults(*outputs, *engine, window, *figures);
        } catch (const IoError& error) {
            if (progress)
                progress->finish();
            throw cannotWrite(error);
        } catch (...) {
            if (progress)
                progress->finish();
            throw;
        }
    } catch (const Interrupted& interrupted) {
        const std::int32_t cycle = engine ? engine->simulation().cycle : 0;
        throw interruption(interrupted, " at cycle " + std::to_string(cycle));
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
        return failure.status;
    }
    return exitOk;
}

}  // namespace zn::batch
