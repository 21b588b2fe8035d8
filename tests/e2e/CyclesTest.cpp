// Single cycles in the real window: Space, every mouse button on "Space=Einzelzyklen", the keys
// that do nothing, and a click on the window that redraws; each picture as the headless one.
#include <gtest/gtest.h>

#include "ProgramFixture.h"

namespace zn::e2e {
namespace {

class Cycles : public ProgramTest {};

TEST_F(Cycles, FiveSpacesRunFiveCycles) {
    type("     ");
    expectMatchesHeadless();
}

TEST_F(Cycles, EveryMouseButtonOnSpaceEinzelzyklenRunsOneCycle) {
    for (TMouseButton b : {mbLeft, mbMiddle, mbRight}) {
        const Image before = windowImage();
        click(40, 8, b);
        EXPECT_FALSE(windowImage() == before) << "button " << b << " ran no cycle";
    }
    expectMatchesHeadless();
}

TEST_F(Cycles, UpperCaseUAndQDoNothing) {
    const Image before = windowImage();
    type("UQ");
    EXPECT_TRUE(windowImage() == before) << "the window changed";
    expectMatchesHeadless();
}

TEST_F(Cycles, AClickOnTheWindowRedraws) {
    click(1100, 600);
    expectMatchesHeadless();
}

}  // namespace
}  // namespace zn::e2e
