// Ending the real program: "q" at once with exit code 0, and the window's close button.
#include <gtest/gtest.h>

#include "ProgramFixture.h"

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

}  // namespace
}  // namespace zn::e2e
