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
#include "platform/OutputSet.h"
#include "platform/ShellQuote.h"
#include "sim/Simulation.h"
#include "tables/DataFiles.h"
#include "tables/Observers.h"

namespace zn::batch {

namespace {

constexpr const char* programName = "zellnetz-batch";
// What a second signal says once a run's files have been replaced (before, main's words hold).
constexpr const char* lastWordsOnceReplaced =
    "zellnetz-batch: interrupted after the output files were replaced\n";
constexpr const char* lastWordsOnceExported =
    "zellnetz-batch: interrupted after the NEURON folder was written\n";

// A failure that ends the program with a status and a one-line message.
struct Failure {
    std::string message;
    int status = exitFailure;
};

std::string describe(const IoError& error) {
    return shellQuoted(error.file()) + ": " + error.reason();
}

// A file that cannot be written: as the user named it (with the option that named it, when the
// check comes before the run), and why.
Failure cannotWrite(const std::string& file, const std::string& reason) {
    return {"cannot write " + file + ": " + reason};
}

// With other files beside the one that failed, what became of them.
Failure cannotWrite(const IoError& error, const OutputSet& outputs) {
    Failure failure = cannotWrite(shellQuoted(error.file()), error.reason());
    if (outputs.size() > 1)
        failure.message += "; " + outputs.outcome();
    return failure;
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

// `what` says what became of the files the mode was writing.
Failure interruption(int signal, const std::string& what) {
    return {"interrupted" + what, 128 + signal};
}

void writeText(const Text& text, OutputFile& file) {
    for (const std::string_view line : text) {
        file.write(line);
        file.write("\r\n");
    }
}

Text readInput(const std::optional<std::string>& path, const Text& builtIn, TextKind kind) {
    if (!path)
        return builtIn;
    const std::string what = kind == TextKind::description ? "network" : "schedule";
    try {
        return readText(*path, kind);
    } catch (const IoError& error) {
        throw Failure{"cannot read the " + what + " " + describe(error)};
    } catch (const InputTooLarge& refused) {
        throw Failure{"cannot read the " + what + " " + shellQuoted(*path) + ": " + refused.what()};
    } catch (const std::bad_alloc&) {
        throw Failure{"out of memory while reading " + shellQuoted(*path)};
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
            throw cannotWrite(shellQuoted(output.path) + " (" + output.option + ")", problem);
    }
    if (options.exportNeuron) {
        const std::string problem = exportFolderProblem(*options.exportNeuron);
        if (!problem.empty())
            throw cannotWrite(shellQuoted(*options.exportNeuron) + " (--export-neuron)", problem);
    }
}

// The snapshots' folder may still be missing: it is made when the run starts.
void checkSnapshotFolder(const Options& options) {
    if (!options.figures.snapshots)
        return;
    const std::string& folder = *options.figures.snapshots;
    const std::string problem = snapshotFolderProblem(folder);
    if (!problem.empty())
        throw cannotWrite(shellQuoted(folder) + " (--snapshots)", problem);
}

void generate(const Options& options) {
    if (options.copies > maxCopies)
        throw Failure{"option '--copies' allows at most " + std::to_string(maxCopies)};
    const std::string tooLarge = generatedSizeError(options.copies, options.extraSynapses);
    if (!tooLarge.empty())
        throw Failure{tooLarge};
    // One copy is the built-in texts as they stand: a template to edit.
    const bool builtIn = options.copies == 1 && options.extraSynapses == 0;
    // Nothing but the two temporaries is at stake, so a signal ends the program at once.
    const InterruptsEndAtOnce atOnce;
    OutputSet outputs;
    try {
        outputs.atEnd(outputs.open(*options.makeNetwork), [&](OutputFile& file) {
            writeText(builtIn ? networkText() : makeNetwork(options.copies, options.extraSynapses),
                      file);
        });
        if (options.makeSchedule)
            outputs.atEnd(outputs.open(*options.makeSchedule), [&](OutputFile& file) {
                writeText(builtIn ? scheduleText() : makeSchedule(options.copies), file);
            });
        outputs.finish(lastWordsOnceReplaced);
    } catch (const IoError& error) {
        throw cannotWrite(error, outputs);
    } catch (const std::bad_alloc&) {
        throw networkBeyondMemory();
    }
}

// Loads the network as a run would and writes the folder instead of running it. Nothing but
// the folder's temporary is at stake, so a signal ends the program at once.
void exportToNeuron(const Options& options) {
    const InterruptsEndAtOnce atOnce;
    Text description = readInput(options.network, networkText(), TextKind::description);
    const Text schedule = readInput(options.schedule, scheduleText(), TextKind::schedule);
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
        exportNeuron(simulation.network, schedule, exported, *options.exportNeuron,
                     lastWordsOnceExported);
    } catch (const IoError& error) {
        throw cannotWrite(shellQuoted(error.file()), error.reason());
    }
}

// Reads both files and reports their faults; the exit status says how bad they are. It writes
// no file, so a signal ends the program at once.
int check(const Options& options, Streams streams) {
    const InterruptsEndAtOnce atOnce;
    const Text description = readInput(options.network, networkText(), TextKind::description);
    const Text schedule = readInput(options.schedule, scheduleText(), TextKind::schedule);
    const std::string networkName = shellQuoted(options.network.value_or("(built-in network)"));
    const std::string scheduleName = shellQuoted(options.schedule.value_or("(built-in schedule)"));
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
struct RunOutputs {
    explicit RunOutputs(const Options& options)
        : png(open(options.png)),
          dump(open(options.dump)),
          pcl(open(options.pcl)),
          bmp(open(options.bmp)) {}

    OutputSet files;
    // The tables need the loaded network to name its cells, so they open once it is there.
    std::optional<DataFiles> tables;
    OutputFile* png;
    OutputFile* dump;
    OutputFile* pcl;
    OutputFile* bmp;

  private:
    OutputFile* open(const std::optional<std::string>& path) {
        return path ? &files.open(*path) : nullptr;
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

// The pictures and the dump of the window as the run leaves it, written when the outputs end.
void writeAtEnd(RunOutputs& outputs, Engine& engine, WindowEngine* window) {
    if (outputs.png)
        outputs.files.atEnd(*outputs.png,
                            [window](OutputFile& file) { writePng(window->clientArea(), file); });
    if (outputs.dump)
        outputs.files.atEnd(*outputs.dump, [&engine](OutputFile& file) {
            writeStateDump(engine.simulation(), file);
        });
    if (outputs.pcl)
        outputs.files.atEnd(*outputs.pcl,
                            [window](OutputFile& file) { window->print(file, false); });
    if (outputs.bmp)
        outputs.files.atEnd(*outputs.bmp,
                            [window](OutputFile& file) { window->print(file, true); });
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
    // What became of the run's files, once it has some.
    const auto cannotWriteAny = [&outputs](const IoError& error) {
        return outputs ? cannotWrite(error, outputs->files)
                       : cannotWrite(shellQuoted(error.file()), error.reason());
    };
    const auto interrupted = [&](int signal) {
        const std::int32_t cycle = engine ? engine->simulation().cycle : 0;
        return interruption(signal, " at cycle " + std::to_string(cycle) + "; " +
                                        (outputs ? outputs->files.outcome()
                                                 : std::string("no output file was replaced")));
    };
    try {
        // Until the network is loaded only the temporaries of the first files are at stake, so
        // a signal ends the program at once, before a large network would be freed.
        std::optional<InterruptsEndAtOnce> atOnce(std::in_place);
        const Text description = readInput(options.network, networkText(), TextKind::description);
        const Text schedule = readInput(options.schedule, scheduleText(), TextKind::schedule);
        try {
            outputs.emplace(options);
        } catch (const IoError& error) {
            throw cannotWriteAny(error);
        }
        engine = makeEngine(options, description, schedule);
        try {
            engine->start();
        } catch (const std::bad_alloc&) {
            throw networkBeyondMemory();
        }
        atOnce.reset();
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

        std::unique_ptr<RunFigures> figures;
        try {
            outputs->tables.emplace(options.tables, simulation.network, outputs->files);
            figures =
                std::make_unique<RunFigures>(options.figures, simulation, schedule, outputs->files);
        } catch (const UnknownCell& unknown) {
            throw Failure{unknown.what()};
        } catch (const FigureRequestError& error) {
            throw Failure{error.what()};
        } catch (const IoError& error) {
            throw cannotWriteAny(error);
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
            writeAtEnd(*outputs, *engine, window);
            outputs->files.finish(lastWordsOnceReplaced);
        } catch (const IoError& error) {
            if (progress)
                progress->finish();
            throw cannotWriteAny(error);
        } catch (...) {
            if (progress)
                progress->finish();
            throw;
        }
    } catch (const Interrupted& signal) {
        throw interrupted(signal.signal());
    }
    // A signal held back while the files were renamed arrives once they all have been.
    if (const int signal = arrivedInterrupt())
        throw interrupted(signal);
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
        // A signal that ends a mode before it has files of its own (a FIFO that waits for a
        // writer, a long check) leaves nothing to say but that.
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
        } catch (const Interrupted& interrupted) {
            throw interruption(interrupted.signal(), "");
        }
    } catch (const Failure& failure) {
        streams.err << programName << ": " << failure.message << "\n";
        return failure.status;
    }
    return exitOk;
}

}  // namespace zn::batch
