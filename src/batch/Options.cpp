// The batch program's options on CLI11: one function per group of the help text, each option
// with its example; relations between options are set once every group is there.
#include "batch/Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "cli/CommandLine.h"
#include "figures/Figure.h"
#include "model/generate/NetworkGenerator.h"
#include "platform/ShellQuote.h"

namespace zn::batch {

namespace {

// Turns the command line into an Options value and checks the output names it collects.
// parseOptions and helpText build the same app, so the help shows the options that are accepted.
// build runs the group functions over one Setup, whose lists outputs and runOnly gather options as
// they are defined; the generator, check and export groups walk these lists to exclude what does
// not fit their mode, so they must come after the groups that fill them. sameFileProblem and
// outputPathProblem work on the file system, apart from CLI11, and answer with a message or an
// empty string.
constexpr const char* programName = "zellnetz-batch";
constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();

// The app being built, the options it fills in, and the options that name files to write.
struct Setup {
    CLI::App& app;
    Options& options;
    // Filled by output() in definition order. These are CLI11's handles for setting exclusions;
    // the paths themselves go to options.outputs during parsing.
    std::vector<CLI::Option*> outputs;
    std::vector<CLI::Option*> runOnly;  // meaningless without a run: refused with --check

    // A file to write, named by the option's value; with a fallback, the value may be left out.
    CLI::Option* output(const std::string& name, std::optional<std::string>& target,
                        const std::string& help, const std::string& fallback = {}) {
        // The callback runs while parsing, after build() has returned and its Setup is gone, so it
        // must not capture this. It refers directly to the caller's Options and target, which have
        // to outlive the parse, and holds name and fallback as copies.
        Options& o = options;
        CLI::Option* option = app.add_option_function<std::string>(
            name,
            [name, fallback, &target, &o](const std::string& value) {
                // An empty value with a fallback counts as left out: --pcl alone gives bild.pcl.
                // Without a fallback, as in --spikes "", it is refused here.
                if (value.empty() && fallback.empty())
                    throw CLI::ValidationError(name, "needs a file name, not an empty one");
                target = value.empty() ? fallback : value;
                o.outputs.push_back({name, *target});
            },
            help);
        if (fallback.empty()) {
            option->type_name("FILE");
        } else {
            option->type_name("[FILE]")->expected(0, 1);
        }
        outputs.push_back(option);
        return option;
    }
};

// --network and --schedule stay out of runOnly because --check reads both files. The others act on
// a run, so each is listed as it is defined; one left off would be accepted without a word beside
// --check or --make-network.
void addRunOptions(Setup& s) {
    CLI::App& app = s.app;
    Options& o = s.options;
    const char* group = "What to run (default: the built-in network and schedule to its end)";
    app.add_option("--network", o.network, "network description to load,\ne.g. --network mynet.txt")
        ->type_name("FILE")
        ->group(group);
    app.add_option("--schedule", o.schedule,
                   "stimulus schedule to follow,\ne.g. --schedule stimuli.txt")
        ->type_name("FILE")
        ->group(group);
    s.runOnly.push_back(
        cli::addWholeNumber<std::int32_t>(app, "--cycles", o.cycles, 0, largest,
                                          "run N single cycles instead, past stop marks and the\n"
                                          "schedule's end, e.g. --cycles 200")
            ->group(group));
    // The flag can only turn pacing off, so disable_flag_override has CLI11 refuse
    // --no-pacing=false.
    s.runOnly.push_back(app.add_flag_callback(
                               "--no-pacing", [&o] { o.pacing = false; },
                               "leave out the pause at the start of every cycle,\n"
                               "e.g. --no-pacing --spikes spikes.csv")
                            ->disable_flag_override()
                            ->group(group));
    s.runOnly.push_back(cli::addWholeNumber<std::uint64_t>(
                            app, "--seed", o.seed, 0, std::numeric_limits<std::uint64_t>::max(),
                            "the random generator's start (default 0, as in the\n"
                            "window), e.g. --seed 42")
                            ->group(group));
    s.runOnly.push_back(
        cli::addWholeNumber<std::int32_t>(app, "--transmit-percent", o.transmitPercent, 0, 100,
                                          "a spike in flight moves on with the chance (P + 1) %\n"
                                          "per cycle, always from 99 (default 100, as in the\n"
                                          "window), e.g. --transmit-percent 50")
            ->type_name("P")
            ->group(group));
    s.runOnly.push_back(
        cli::addWholeNumber<std::int32_t>(app, "--threads", o.threads, 1, maxThreads,
                                          "threads for the cycle of a network of 40,000 cells\n"
                                          "or more (default: the machine's cores; every result\n"
                                          "is the same for every N), e.g. --threads 8")
            ->group(group));
}

void addDataOptions(Setup& s) {
    CLI::App& app = s.app;
    TableRequests& t = s.options.tables;
    const char* group = "Data files (CSV: comma-separated, LF line ends, UTF-8)";
    s.output("--spikes", t.spikes,
             "one row cycle,id,cell per firing; id is the cell's place\n"
             "in the cell list from 0, e.g. --spikes spikes.csv")
        ->group(group);
    s.output("--cells", t.cells,
             "one row id,name,row,column,threshold,refractory per cell,\n"
             "e.g. --cells cells.csv")
        ->group(group);
    // Kept in a variable because the next two options need it: --trace-cells or --trace-every
    // without --trace is refused. As --check and --make-network exclude --trace, that rules these
    // two out there as well, without listing them in runOnly.
    CLI::Option* trace = s.output("--trace", t.trace,
                                  "rows cycle,id,cell,potential,refractoryLeft after each\n"
                                  "cycle, e.g. --trace trace.csv")
                             ->group(group);
    app.add_option("--trace-cells", t.traceCells,
                   "trace only these cells (with --trace),\ne.g. --trace-cells AA,st,id1")
        ->type_name("NAME,...")
        ->delimiter(',')
        ->needs(trace)
        ->group(group);
    cli::addWholeNumber<std::int32_t>(app, "--trace-every", t.traceEvery, 1, largest,
                                      "trace only cycles 0, K, 2K, ... (with --trace),\n"
                                      "e.g. --trace-every 10")
        ->type_name("K")
        ->needs(trace)
        ->group(group);
    s.output("--counts", t.counts,
             "rows id,cell,firings,per1000cycles: each cell's firings and\n"
             "its rate per 1,000 cycles, e.g. --counts counts.csv")
        ->group(group);
}

// A figure's file: its extension says which of the formats to write.
CLI::Validator figureFile() {
    // CLI11 takes an empty return as acceptance and any other text as the error. The empty
    // description keeps the type in the help as plain FILE. The signature allows the path to be
    // rewritten, but it is left as given.
    return CLI::Validator(
        [](std::string& path) -> std::string {
            if (figureFormatOf(path))
                return {};
            return "'" + path +
                   "' ends in none of .png, .svg, .pdf (the extension picks the format)";
        },
        "", "figure file");
}

void addPictureOptions(Setup& s) {
    Options& o = s.options;
    const char* group = "Pictures, and the window's files, at the end of the run";
    s.output("--dump", o.dump, "state dump (default zustand.txt), e.g. --dump=end.txt",
             "zustand.txt")
        ->group(group);
    s.output("--pcl", o.pcl, "printer raster of the window (default bild.pcl), e.g. --pcl",
             "bild.pcl")
        ->group(group);
    s.output("--bmp", o.bmp, "bitmap of the window (default bild.bmp), e.g. --bmp=end.bmp",
             "bild.bmp")
        ->group(group);
    s.output("--png", o.png, "the window's client area as PNG, e.g. --png end.png")->group(group);
    s.output("--raster", o.figures.raster,
             "spike raster plot; the extension picks PNG, SVG or PDF\n"
             "e.g. --raster raster.svg")
        ->check(figureFile())
        ->group(group);
    CLI::Option* plot = s.output("--plot", o.figures.plot,
                                 "the potential of each --plot-cells cell over the\n"
                                 "cycles, one panel per cell; the extension picks PNG,\n"
                                 "SVG or PDF, e.g. --plot potential.pdf")
                            ->check(figureFile())
                            ->group(group);
    CLI::Option* cells = s.app
                             .add_option("--plot-cells", o.figures.plotCells,
                                         "the cells of --plot, by name, e.g. --plot-cells AA,st")
                             ->delimiter(',')
                             ->type_name("NAMES")
                             ->group(group);
    // Each needs the other, so --plot without cells and --plot-cells without a file are both
    // refused. This waits until here because both handles must exist.
    plot->needs(cells);
    cells->needs(plot);
    // Neither --plot-cells nor --snapshots goes through output(), so both are listed by hand. The
    // second names a folder, and options.outputs is for files: outputPathProblem would answer "it
    // is a folder" for one that exists.
    s.runOnly.push_back(cells);
    s.runOnly.push_back(s.app
                            .add_option("--snapshots", o.figures.snapshots,
                                        "the window (as --png) at every stop of the schedule,\n"
                                        "one PNG per stop named by cycle, in a folder made\n"
                                        "when missing, e.g. --snapshots pictures")
                            ->type_name("DIR")
                            ->group(group));
}

// Has to follow the run, data and picture groups, since the loops at its end exclude only options
// already listed. In CLI11 one excludes call works in both directions, so the order on the command
// line does not matter.
void addGeneratorOptions(Setup& s) {
    CLI::App& app = s.app;
    Options& o = s.options;
    const char* group = "Generated networks (written, then the program ends)";
    CLI::Option* make = s.output("--make-network", o.makeNetwork,
                                 "the built-in description, a template to edit; with\n"
                                 "--copies, repeated with renamed cells,\n"
                                 "e.g. --make-network mynet.txt")
                            ->group(group);
    s.output("--make-schedule", o.makeSchedule,
             "the built-in schedule for every copy (with\n"
             "--make-network), e.g. --make-schedule stimuli.txt")
        ->needs(make)
        ->group(group);
    // --copies and --extra-synapses are on neither list; they need --make-network, so a mode that
    // excludes it refuses them too. Their defaults, 1 and 0, do not count as given.
    cli::addWholeNumber<std::int32_t>(app, "--copies", o.copies, 1, maxCopies,
                                      "number of copies (default 1; with --make-network),\n"
                                      "e.g. --copies 1000")
        ->needs(make)
        ->group(group);
    cli::addWholeNumber<std::int32_t>(app, "--extra-synapses", o.extraSynapses, 0, largest,
                                      "further synapses of weight 0 between copies\n"
                                      "(default 0; with --make-network),\n"
                                      "e.g. --extra-synapses 15050")
        ->needs(make)
        ->group(group);
    // A generated network is written instead of a run: nothing of a run goes with it.
    for (CLI::Option* run : s.runOnly)
        make->excludes(run);
    for (CLI::Option* output : s.outputs) {
        // Two outputs are passed over: --make-network, as CLI11 does not let an option exclude
        // itself, and --make-schedule, which needs it and could otherwise never be used.
        if (output != make && output->get_name() != "--make-schedule")
            make->excludes(output);
    }
}

void addCheckOptions(Setup& s) {
    CLI::Option* check = s.app
                             .add_flag("--check", s.options.check,
                                       "read the description and schedule, report their faults\n"
                                       "with line numbers, run nothing and write nothing,\n"
                                       "e.g. --check --network mynet.txt --schedule stimuli.txt")
                             ->disable_flag_override()
                             ->group("Checking a description");
    for (CLI::Option* output : s.outputs)
        check->excludes(output);
    for (CLI::Option* run : s.runOnly)
        check->excludes(run);
}

// Leaves runOnly alone, unlike the other two modes, because --cycles, --seed and
// --transmit-percent also apply to the exported folder.
void addExportOptions(Setup& s) {
    CLI::Option* exportNeuron =
        s.app
            .add_option("--export-neuron", s.options.exportNeuron,
                        "a folder that runs the network on NEURON over MPI,\n"
                        "with the same firing record and trace (--network,\n"
                        "--schedule, --cycles, --seed and --transmit-percent\n"
                        "as above; see the folder's README.md). Below 100 %\n"
                        "transmission its draws come from a hash per synapse\n"
                        "and spike: the same record on any number of ranks,\n"
                        "agreeing with this program in distribution, not spike\n"
                        "for spike.\ne.g. --export-neuron big-run")
            ->type_name("DIR")
            ->group("Running on NEURON, across many machines (written, then the program ends)");
    // The folder is written instead of a run, so nothing of a run goes with it.
    for (CLI::Option* output : s.outputs)
        exportNeuron->excludes(output);
    // get_option throws when the name is not defined, so addCheckOptions must have run before.
    exportNeuron->excludes(s.app.get_option("--check"));
}

void addOtherOptions(Setup& s) {
    s.app.add_flag("--quiet", s.options.quiet, "no progress line on standard error, e.g. --quiet")
        ->disable_flag_override()
        ->group("Other");
    cli::addStandardFlags(s.app, programName, "Other");
}

void build(CLI::App& app, Options& options) {
    cli::setUp(app, programName);
    app.description("Runs the network without a window and writes what it did as files.");
    app.footer(
        "Exit status: 0 done (--check: no faults); 1 --check found warnings only; 2 bad\n"
        "options, unreadable or unwritable files, input too large for the memory, a network\n"
        "whose synapse names a missing cell (the report is in protokoll.txt), or --check\n"
        "found errors; 130, 143 or 129 ended by SIGINT, SIGTERM or SIGHUP, with no output\n"
        "file replaced unless the message says so.");
    Setup setup{app, options, {}, {}};
    addRunOptions(setup);
    addDataOptions(setup);
    addPictureOptions(setup);
    addGeneratorOptions(setup);
    addCheckOptions(setup);
    addExportOptions(setup);
    addOtherOptions(setup);
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& arguments) {
    // Declared before the app, which refers into result.options until it is destroyed at the end
    // of the function; parsed values land there directly.
    ParseResult result;
    CLI::App app;
    build(app, result.options);
    const cli::Outcome outcome = cli::parse(app, arguments);
    // At most one of error and text is set here; both empty means go on with the options. A
    // refused line does not reset the options, so error is the field to look at first.
    switch (outcome.kind) {
        case cli::Outcome::Kind::refused:
            result.error = outcome.text;
            break;
        case cli::Outcome::Kind::help:
        case cli::Outcome::Kind::version:
            result.text = outcome.text;
            break;
        case cli::Outcome::Kind::run:
            break;
    }
    return result;
}

std::string helpText() {
    Options unused;
    CLI::App app;
    build(app, unused);
    return app.help();
}

// Compares each output with those before it and returns at the first match, so the earlier option
// is named first. Two tests are needed: paths also catch files that do not exist yet, while device
// and inode catch hard links.
std::string sameFileProblem(const std::vector<OutputPath>& outputs) {
    struct Seen {
        std::filesystem::path path;
        std::optional<std::pair<dev_t, ino_t>> file;  // when there is one at the name already
        const OutputPath* output;
    };
    std::vector<Seen> seen;
    for (const OutputPath& output : outputs) {
        // Repeated "-" is no clash here; standardOutputProblem deals with it.
        if (output.path == "-")
            continue;
        // The same file however it is named: "a.csv", "./a.csv", a link to it.
        std::error_code failed;
        // weakly_canonical follows links in the part of the path that exists and tidies the rest,
        // so a file yet to be created can be compared too. If either step fails, the name as given
        // is used.
        std::filesystem::path path = std::filesystem::absolute(output.path, failed);
        if (!failed)
            path = std::filesystem::weakly_canonical(path, failed);
        if (failed)
            path = output.path;
        // And a second hard link to it, which no path shows.
        std::optional<std::pair<dev_t, ino_t>> file;
        struct stat status {};
        if (::stat(output.path.c_str(), &status) == 0)
            file.emplace(status.st_dev, status.st_ino);
        for (const Seen& earlier : seen) {
            if (earlier.path == path)
                return earlier.output->option + " and " + output.option + " both write " +
                       shellQuoted(output.path);
            // The first half of the test matters: two empty optionals compare equal, so without it
            // two different files that do not exist yet would count as one.
            if (file && earlier.file == file)
                return earlier.output->option + " " + shellQuoted(earlier.output->path) + " and " +
                       output.option + " " + shellQuoted(output.path) + " are one file";
        }
        seen.push_back({path, file, &output});
    }
    return {};
}

// Accepts either an existing file that can be written itself or a folder that takes a new entry.
// An existing file without write permission is therefore not refused at once but falls through to
// the folder test.
std::string outputPathProblem(const std::string& path) {
    if (path == "-")
        return {};
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode))
            return "it is a folder";
        if (::access(path.c_str(), W_OK) == 0)
            return {};
    }
    // Cuts at the last slash: a.csv gives ".", /a.csv gives "/" and out/a.csv gives "out". The
    // middle case stands apart because cutting at 0 would leave an empty name.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    struct stat place {};
    if (::stat(folder.c_str(), &place) != 0)
        return "folder " + shellQuoted(folder) + ": " + std::strerror(errno);
    if (!S_ISDIR(place.st_mode))
        return shellQuoted(folder) + " is not a folder";
    // Creating a file in a folder takes search permission as well as write permission, hence both
    // bits.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "folder " + shellQuoted(folder) + ": " + std::strerror(errno);
    return {};
}

}  // namespace zn::batch
