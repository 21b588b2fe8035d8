// A simulation's state taken out and put back: every value a cycle reads or writes comes back,
// whatever the cycles did to it in between.
#include <gtest/gtest.h>

#include <vector>

#include "HistoryFixture.h"
#include "history/SavedState.h"
#include "platform/Fonts.h"
#include "sim/SimulationHooks.h"

namespace zn::test {
namespace {

TEST(SavedState, EveryValueOfACycleComesBack) {
    const NetworkCase network = randomNetwork(8, 50, 4242);
    SimulationHooks hooks;
    Simulation sim(hooks, Text(*network.description), Text(network.schedule));
    sim.initialise();
    sim.settings.speed = -1;
    // The network's 50 percent leaves the spikes' progress to chance, so the random generator is
    // part of what must come back.
    sim.settings.transmitPercent = network.transmitPercent;
    sim.random = Random(network.seed);
    Fonts fonts;
    Canvas canvas(fonts, 8, 8);
    for (int k = 0; k < 40; ++k)
        sim.singleCycle();
    // Levels 0 to 6 vary with the place, so a level put back on the wrong synapse can show; the 9
    // set later matches none of them.
    for (TSynapse* synapse : sim.network.synapsesInListOrder())
        sim.network.setGaugeLevel(*synapse, static_cast<std::int32_t>(synapse->place % 7));
    sim.counterMoved = true;
    sim.counterY = 345;
    canvas.Pen.Color = clLime;
    canvas.Brush.Style = bsBDiagonal;
    canvas.Font.Color = clRed;

    std::vector<std::uint32_t> words;
    history::captureWords(sim.network, words);
    const history::Scalars scalars = history::captureScalars(sim, &canvas);
    // A copy made at the moment of capture serves as the witness: drawing from a generator moves
    // it on, so the restored one is compared with this one draw by draw.
    Random sameGenerator = sim.random;

    // The second stretch takes the simulation from cycle 40 to 80, and the settings, counter and
    // canvas are then changed by hand, since the cycles alone might leave them as they were.
    for (int k = 0; k < 40; ++k)
        sim.singleCycle();
    for (TSynapse* synapse : sim.network.synapsesInListOrder())
        sim.network.setGaugeLevel(*synapse, 9);
    sim.counterMoved = false;
    sim.counterY = 7;
    sim.stopFlag = !sim.stopFlag;
    sim.scheduleDone = !sim.scheduleDone;
    sim.settings.transmitPercent = 100;
    canvas.Pen = {};
    canvas.Brush = {};
    canvas.Font = {};

    history::restoreWords(sim.network, words);
    history::restoreScalars(scalars, sim, &canvas);
    // Capturing again into a fresh vector compares every word the capture holds, without naming
    // the fields one by one.
    std::vector<std::uint32_t> again;
    history::captureWords(sim.network, again);
    EXPECT_EQ(again, words);
    EXPECT_EQ(sim.cycle, 40);
    EXPECT_EQ(sim.stopFlag, scalars.stopFlag);
    EXPECT_EQ(sim.scheduleDone, scalars.scheduleDone);
    EXPECT_TRUE(sim.counterMoved);
    EXPECT_EQ(sim.counterY, 345);
    EXPECT_EQ(sim.settings.transmitPercent, 50);
    // The place in the schedule must return with the cycle number, or the cycles run next would
    // read the wrong entries.
    EXPECT_EQ(sim.schedule.scheduleIndex, scalars.schedule.scheduleIndex);
    EXPECT_EQ(sim.schedule.nextName, scalars.schedule.nextName);
    EXPECT_EQ(sim.schedule.nextCycle, scalars.schedule.nextCycle);
    EXPECT_EQ(sim.schedule.scheduleLine, scalars.schedule.scheduleLine);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(sim.random.next(100), sameGenerator.next(100));
    EXPECT_EQ(canvas.Pen.Color, clLime);
    EXPECT_EQ(canvas.Brush.Style, bsBDiagonal);
    EXPECT_EQ(canvas.Font.Color, clRed);
    // The captures differ from what the second run left, or the test would prove nothing.
    EXPECT_NE(scalars.cycle, 80);
}

}  // namespace
}  // namespace zn::test
