// The window program's options, parsed with CLI11; a file that cannot be read ends the program
// before any window opens.
#include "app/main/CommandLine.h"

#include <CLI/CLI.hpp>

#include <new>
#include <optional>

#include "app/TextLines.h"
#include "cli/Version.h"
#include "model/BuiltinNetwork.h"
#include "platform/OutputFile.h"
#include "platform/ShellQuote.h"

namespace zn {

namespace {

// Wrong options and unreadable input files share this status; help and version end with 0.
constexpr int failureStatus = 2;
constexpr const char* helpHint = "Run 'zellnetz --help' for the options.\n";

// openWindow keeps its default of false here, which is what makes the program end at once with
// this status.
ProgramStart ending(int status, std::string out, std::string err) {
    ProgramStart start;
    start.status = status;
    start.out = std::move(out);
    start.err = std::move(err);
    return start;
}

// The text of the file at path, or the built-in one without a path; on failure, what ends the
// program, naming the input ("network", "schedule").
std::optional<ProgramStart> readInput(TextKind kind, const std::optional<std::string>& path,
                                      const Text& builtIn, Text& text) {
    const std::string what = kind == TextKind::description ? "network" : "schedule";
    try {
        // Without a path the built-in text is copied and no file is touched.
        text = path ? readText(*path, kind) : builtIn;
    } catch (const IoError& error) {
        return ending(failureStatus, "",
                      "zellnetz: cannot read the " + what + " " + shellQuoted(error.file()) + ": " +
                          error.reason() + "\n");
    } catch (const InputTooLarge& refused) {
        // The path can be dereferenced here, since InputTooLarge comes from readText(), which runs
        // only with a path.
        return ending(failureStatus, "",
                      "zellnetz: cannot read the " + what + " " + shellQuoted(*path) + ": " +
                          refused.what() + "\n");
    } catch (const std::bad_alloc&) {
        return ending(failureStatus, "",
                      "zellnetz: out of memory while reading " + shellQuoted(*path) + "\n");
    }
    return std::nullopt;
}

}  // namespace

std::string versionText() {
    return cli::versionText("zellnetz");
}

// Parsing comes first, then the check for leftover arguments, then the network and last the
// schedule. The first failure returns, so one problem is reported at a time and no file is read
// for a wrong command line.
ProgramStart readCommandLine(const std::vector<std::string>& arguments) {
    CLI::App app(
        "The window of zellnetz, a small simulator of a spiking neural network. Without "
        "options it shows the built-in network \"Alzheimer-Demenz\" and its schedule.",
        "zellnetz");
    std::optional<std::string> network;
    std::optional<std::string> schedule;
    app.add_option("--network", network,
                   "Run the network description in FILE instead of the built-in one")
        ->type_name("FILE");
    app.add_option("--schedule", schedule,
                   "Run the stimulus schedule in FILE instead of the built-in one")
        ->type_name("FILE");
    app.set_version_flag("--version", versionText(), "Print the version and exit");
    app.footer("Example: zellnetz --network mynet.txt --schedule stimuli.txt");
    // Reported below, in the order given.
    app.allow_extras();

    // CLI11 takes the first entry as the program's name, so one is put in front. The others point
    // into arguments, which outlives the parse.
    std::vector<const char*> argv{"zellnetz"};
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    // The handlers go from special to general: CLI11 derives its help and version calls from
    // ParseError, so with that handler first both would end as failures with status 2.
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        return ending(0, app.help(), "");
    } catch (const CLI::CallForVersion& version) {
        return ending(0, std::string(version.what()) + "\n", "");
    } catch (const CLI::ParseError& error) {
        return ending(failureStatus, "",
                      std::string("zellnetz: ") + error.what() + "\n" + helpHint);
    }

    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        std::string list;
        // For the leftover arguments foo and --bar the list becomes "foo --bar", with a space
        // before each entry but the first.
        for (const std::string& e : extra)
            list += (list.empty() ? "" : " ") + e;
        return ending(failureStatus, "",
                      "zellnetz: not an option of this program: " + list + "\n" + helpHint);
    }

    ProgramStart start;
    if (auto failed = readInput(TextKind::description, network, networkText(), start.description))
        return std::move(*failed);
    if (auto failed = readInput(TextKind::schedule, schedule, scheduleText(), start.schedule))
        return std::move(*failed);
    // Set only once both texts are in place. A failure above returns the ProgramStart made by
    // readInput() instead, so a network already read is dropped together with start.
    start.openWindow = true;
    return start;
}

}  // namespace zn
