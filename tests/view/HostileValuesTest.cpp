// Field values no sane description gives: positions at the ends of the integer range, thresholds
// of 0 and below, and reals that are no numbers. Every drawing must stay defined.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/ViewFixture.h"

namespace zn::test {
namespace {

// Builds a small network from extreme values, runs each drawing of the view over it, then checks
// the gauge levels and the resting canvas. Six cells are joined in every ordered pair, each to
// itself as well, so that every position serves as both start and end of a line. The drawings run
// in sequence on one canvas and see the levels the earlier ones stored.
TEST(HostileValues, EveryDrawingStaysDefined) {
    constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t small = std::numeric_limits<std::int32_t>::min();
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    constexpr std::int32_t far = 100000000;
    ViewRig rig;
    struct Values {
        std::int32_t row, column;
        double s, potential, w;
        std::int32_t refractoryLeft, r;
    } values[] = {
        {big, big, 0.0, nan, nan, 0, 4},       {small, small, -1.0, inf, -inf, 3, 3},
        {big, small, nan, -inf, inf, 2, 4},    {-far, far, 1e-300, 1e300, 1e300, -5, -5},
        {far, -far, -1e-300, 1.0, -0.0, 1, 4}, {3, 4, 50.0, 25.0, 12.0, small, small},
    };
    // The pointers are kept while further cells are added, so addCell must leave earlier cells
    // where they are.
    std::vector<TZelle*> cells;
    for (const Values& s : values) {
        TZelle& c = rig.cell("abcd", s.row, s.column);
        c.s = s.s;
        c.potential() = s.potential;
        c.refractoryLeft() = s.refractoryLeft;
        c.r = s.r;
        // Far above the highest level of 29, so the range check below passes only if the drawings
        // have replaced it.
        c.gaugeLevel = big;
        cells.push_back(&c);
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = 0; j < cells.size(); ++j) {
            // The current weight comes from the target's row of the table and the initial weight
            // from the source's, so the 36 synapses cover every pairing of the two.
            TSynapse& syn = rig.synapse(*cells[i], cells[j], values[j].w);
            syn.w0 = values[i].w;
            rig.simulation.network.setGaugeLevel(syn, small);
        }
        rig.synapse(*cells[i], nullptr, 1.0);
    }
    rig.simulation.cycle = small;
    rig.simulation.counterY = big;
    rig.simulation.counterMoved = true;
    rig.view.drawNetwork();
    rig.view.redrawNetwork();
    rig.view.drawCycleView();
    for (TZelle* c : cells)
        rig.view.drawRefractoryEnd(*c);
    rig.view.drawCycleView();
    rig.view.drawCycleNumber();
    for (TZelle* c : cells) {
        EXPECT_GE(c->gaugeLevel, 0);
        EXPECT_LE(c->gaugeLevel, 29);
        for (TSynapse* s = c->synapses; s != nullptr; s = s->next) {
            if (s->target == nullptr)
                continue;
            // A synapse drawn without a gauge, such as a ring, keeps the level set above; any
            // other must end within 0 to 13.
            EXPECT_TRUE(rig.simulation.network.gaugeLevel(*s) == small ||
                        (rig.simulation.network.gaugeLevel(*s) >= 0 &&
                         rig.simulation.network.gaugeLevel(*s) <= 13));
        }
    }
    // The last gauge leaves the pen as it drew; everything else is at rest.
    EXPECT_EQ(rig.canvas().Brush.Color, clWhite);
    EXPECT_EQ(rig.canvas().Brush.Style, bsSolid);
    EXPECT_EQ(rig.canvas().Font.Color, clBlack);
}

}  // namespace
}  // namespace zn::test
