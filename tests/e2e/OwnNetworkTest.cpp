// The window program's command line: a description and schedule of one's own shown in the real
// window as the headless window shows them, and the options that end it at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/TextLines.h"
#include "app/main/CommandLine.h"
#include "support/CaseNames.h"

namespace zn::e2e {
namespace {

// Starts the real program on a network and schedule written by the test and compares its window
// with the headless one, before and after some keys. A second group runs the program through the
// shell with options that must end it at once, and checks its status and both outputs. The first
// group starts the program once for its suite, the second once for each case. linesOf turns what
// readText returns into the plain strings that start takes.
std::vector<std::string> linesOf(const Text& text) {
    return std::vector<std::string>(text.begin(), text.end());
}

// Three cells in a ring, each firing the next.
const char* const description =
    " Ein kleiner Ring\r\n"
    "z A 1 1 \r\n"
    "c B 30.0 2 \r\n"
    "z B 1 4 \r\n"
    "c C 30.0 1 \r\n"
    "z C 4 2 \r\n"
    "c A 30.0 3 \r\n"
    "f \r\n"
    "a 0.9 \r\n"
    "r 3 \r\n"
    "s 10.0 \r\n"
    "<<<\r\n";
const char* const schedule = "A 0 A 1 *** 12 \r\n. \r\n";

class OwnNetwork : public ProgramTest {
  protected:
    // The files must be complete before start and readText open them: each ofstream is a temporary
    // that closes at the end of its statement. Binary mode keeps the \r\n ends as written.
    static void SetUpTestSuite() {
        const std::string work = workFolder();
        std::filesystem::create_directories(work);
        std::ofstream(work + "/ring.txt", std::ios::binary) << description;
        std::ofstream(work + "/ring-stimuli.txt", std::ios::binary) << schedule;
        start({{"--network", "ring.txt", "--schedule", "ring-stimuli.txt"},
               {},
               linesOf(readText(work + "/ring.txt")),
               linesOf(readText(work + "/ring-stimuli.txt")),
               "",
               ""});
    }
};

TEST_F(OwnNetwork, TheWindowShowsItAsTheHeadlessWindowDoes) {
    expectMatchesHeadless();
    // The u starts a run and the three spaces ask for single cycles after it, so the second
    // comparison covers both ways of advancing.
    type("u   ");
    expectMatchesHeadless();
}

struct Ending {
    const char* name;
    // Pasted unquoted into a shell line, so a case must bring its own quoting and may use shell
    // syntax, as NameWithAnEscape does with printf.
    std::string arguments;
    int status;
    std::string out;  // what standard output begins with
    std::string err;  // what standard error holds
    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class EndsAtOnce : public ::testing::TestWithParam<Ending> {};

TEST_P(EndsAtOnce, WithoutAWindow) {
    const Ending& e = GetParam();
    std::filesystem::create_directories(ZN_E2E_OUTPUT);
    const std::string errors = std::string(ZN_E2E_OUTPUT) + "/ends-at-once.err";
    // The semicolon lets echo run after a failure too, and $? then holds the program's status,
    // which ends up as the last line of out.
    const std::string out = shell(std::string("cd ") + ZN_E2E_OUTPUT + " && " + ZN_PROGRAM + " " +
                                  e.arguments + " 2>" + errors + "; echo \"status $?\"");
    std::ifstream in(errors);
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only there, which makes this a prefix test; an
    // empty expectation matches any output.
    EXPECT_EQ(out.rfind(e.out, 0), 0u) << out;
    EXPECT_NE(out.find("status " + std::to_string(e.status) + "\n"), std::string::npos) << out;
    EXPECT_NE(err.find(e.err), std::string::npos) << err;
    // An empty string is found in every text, so the search above proves nothing for Help and
    // Version; they need this exact comparison.
    if (e.err.empty()) {
        EXPECT_EQ(err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndsAtOnce,
    ::testing::Values(Ending{"Help", "--help", 0, "The window of zellnetz", ""},
                      Ending{"Version", "--version", 0, versionText() + "\n", ""},
                      Ending{"UnknownOption", "--fast", 2, "", "zellnetz: "},
                      Ending{"UnreadableNetwork", "--network nowhere.txt", 2, "",
                             "cannot read the network nowhere.txt: No such file or directory"},
                      Ending{"EndlessNetwork", "--network /dev/zero", 2, "",
                             "cannot read the network /dev/zero: line 1 runs past"},
                      Ending{"NameWithAnEscape", "--network \"$(printf 'a\\033[31mb')\"", 2, "",
                             "cannot read the network $'a\\e[31mb': No such file"}),
    test::CaseName());

}  // namespace
}  // namespace zn::e2e
