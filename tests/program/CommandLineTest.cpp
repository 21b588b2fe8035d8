// The window program's command line: the built-in texts without arguments, files given by
// --network and --schedule, --help and --version, and the mistakes that end it with status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/main/CommandLine.h"
#include "model/BuiltinNetwork.h"
#include "support/CaseNames.h"
#include "support/FileBytes.h"
#include "support/WorkFolder.h"

namespace zn {
namespace {

// Passes argument lists to readCommandLine and checks the ProgramStart it returns: whether a
// window opens, the exit status, the two texts, and what goes to out and err. Input files are
// written to the fixture's work folder. The table of mistakes runs on a fixture derived from that
// one, and there an @ stands for the folder. linesOf turns a Text into a vector of strings, so
// that two texts compare line by line.
std::vector<std::string> linesOf(const Text& text) {
    return std::vector<std::string>(text.begin(), text.end());
}

class CommandLine : public ::testing::Test {
  protected:
    // Writes the bytes as given, so a test decides the line ends itself, and returns the full path
    // to put into an argument.
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = (folder_.path() / name).string();
        test::writeBytes(path, bytes);
        return path;
    }

    test::WorkFolder folder_{"cli"};
};

TEST_F(CommandLine, WithoutArgumentsTheBuiltInNetworkRuns) {
    const ProgramStart start = readCommandLine({});
    EXPECT_TRUE(start.openWindow);
    EXPECT_EQ(linesOf(start.description), linesOf(networkText()));
    EXPECT_EQ(linesOf(start.schedule), linesOf(scheduleText()));
    EXPECT_EQ(start.out, "");
    EXPECT_EQ(start.err, "");
}

TEST_F(CommandLine, TheFilesGivenRunInsteadAsLinesWithoutLineEnds) {
    // This file ends its lines with CR LF and the next one with LF alone. Both ends must go while
    // the space before them stays: "z A 1 1 \r\n" becomes "z A 1 1 ".
    const std::string net = file("net.txt", "z A 1 1 \r\nz B 1 2 \r\n<<<\r\n");
    const std::string sched = file("sched.txt", "A 3\n***\n");
    const ProgramStart both = readCommandLine({"--network", net, "--schedule", sched});
    EXPECT_TRUE(both.openWindow);
    EXPECT_EQ(linesOf(both.description), (std::vector<std::string>{"z A 1 1 ", "z B 1 2 ", "<<<"}));
    EXPECT_EQ(linesOf(both.schedule), (std::vector<std::string>{"A 3", "***"}));

    // Either alone keeps the built-in other one; "--option=value" works as well.
    const ProgramStart network = readCommandLine({"--network=" + net});
    EXPECT_EQ(linesOf(network.description).size(), 3u);
    EXPECT_EQ(linesOf(network.schedule), linesOf(scheduleText()));
    const ProgramStart schedule = readCommandLine({"--schedule", sched});
    EXPECT_EQ(linesOf(schedule.description), linesOf(networkText()));
    EXPECT_EQ(linesOf(schedule.schedule).size(), 2u);
}

TEST_F(CommandLine, HelpAndVersionPrintAndEndWithStatusZero) {
    const ProgramStart help = readCommandLine({"--help"});
    EXPECT_FALSE(help.openWindow);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--network FILE"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--schedule FILE"), std::string::npos);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(readCommandLine({"-h"}).out, help.out);

    const ProgramStart version = readCommandLine({"--version"});
    EXPECT_FALSE(version.openWindow);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, versionText() + "\n");
    // With a start of 0, rfind can match only at the front, so this tests for a prefix.
    EXPECT_EQ(version.out.rfind("zellnetz 0.", 0), 0u) << version.out;
    EXPECT_EQ(version.err, "");
}

struct Mistake {
    const char* name;
    std::vector<std::string> arguments;
    std::string named;  // what the message must name
    friend void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }
};

// The folder comes from CommandLine and the table row from WithParamInterface; TestWithParam would
// bring in a second ::testing::Test base.
class CommandLineMistake : public CommandLine, public ::testing::WithParamInterface<Mistake> {};

TEST_P(CommandLineMistake, EndsWithStatusTwoAndAMessageWithoutOpeningTheWindow) {
    // The table's rows are made without knowing the work folder, so a leading @ is replaced here:
    // @nowhere.txt becomes nowhere.txt inside the folder, and @ alone the folder itself. This is a
    // copy because GetParam returns a const reference.
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& a : arguments) {
        if (a.rfind("@", 0) == 0)
            a = (folder_.path() / a.substr(1)).string();
    }
    // Here the @ may stand in the middle: "schedule @gone.txt" becomes "schedule " and the full
    // path of gone.txt. A text without @ is searched for as it is.
    std::string named = GetParam().named;
    if (const std::size_t at = named.find('@'); at != std::string::npos)
        named = named.substr(0, at) + (folder_.path() / named.substr(at + 1)).string();
    const ProgramStart start = readCommandLine(arguments);
    EXPECT_FALSE(start.openWindow);
    EXPECT_EQ(start.status, 2);
    EXPECT_EQ(start.out, "");
    EXPECT_EQ(start.err.rfind("zellnetz: ", 0), 0u) << start.err;
    EXPECT_NE(start.err.find(named), std::string::npos) << start.err;
    EXPECT_EQ(start.err.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineMistake,
    ::testing::Values(
        Mistake{"UnknownOption", {"--speed", "3"}, "--speed"},
        Mistake{"StrayArgument", {"mynet.txt"}, "mynet.txt"},
        Mistake{"NetworkWithoutFile", {"--network"}, "--network"},
        Mistake{"MissingNetwork", {"--network", "@nowhere.txt"}, "nowhere.txt: No such file"},
        Mistake{"MissingSchedule", {"--schedule", "@gone.txt"}, "schedule @gone.txt"},
        Mistake{"FolderAsNetwork", {"--network", "@"}, "cannot read the network"}),
    test::CaseName());

}  // namespace
}  // namespace zn
