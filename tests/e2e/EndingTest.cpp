// Ending the real program: "q" at once with exit code 0, the window's close button, and the
// signals that end it as the close button does.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>

#include "ProgramFixture.h"
#include "support/CaseNames.h"

namespace zn::e2e {
namespace {

class QuitKey : public ProgramTest {};

TEST_F(QuitKey, QEndsTheProgramWithCodeZero) {
    windowImage();
    type("q");
    EXPECT_EQ(waitForExit(5000), 0);
}

class CloseButton : public ProgramTest {};

TEST_F(CloseButton, TheCloseButtonEndsTheProgramWithCodeZero) {
    windowImage();
    pressCloseButton();
    EXPECT_EQ(waitForExit(5000), 0);
}

struct SignalEnding {
    const char* name;
    int signal;
    int status;
    const char* keys;  // typed first: "u" starts a run that the signal ends
    friend void PrintTo(const SignalEnding& e, std::ostream* os) { *os << e.name; }
};

// Each case a program of its own, which its signal ends.
class EndingBySignal : public ProgramTest, public ::testing::WithParamInterface<SignalEnding> {
  protected:
    static void SetUpTestSuite() {}
    void SetUp() override { start({}); }
    void TearDown() override { closeProgram(); }
};

TEST_P(EndingBySignal, EndsTheProgramAsTheCloseButtonDoesWithTheSignalsStatus) {
    windowImage();
    if (*GetParam().keys != '\0')
        type(GetParam().keys);
    ::kill(pid_, GetParam().signal);
    EXPECT_EQ(waitForExit(5000), GetParam().status);
    EXPECT_EQ(programErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, EndingBySignal,
                         ::testing::Values(SignalEnding{"Interrupt", SIGINT, 130, ""},
                                           SignalEnding{"Terminate", SIGTERM, 143, ""},
                                           SignalEnding{"HangUp", SIGHUP, 129, ""},
                                           SignalEnding{"InterruptDuringARun", SIGINT, 130, "u"}),
                         test::CaseName());

}  // namespace
}  // namespace zn::e2e
