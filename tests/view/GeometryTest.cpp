// The grid mapping, the name position and the gauge levels, including hostile field values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "view/ViewGeometry.h"

namespace zn {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::nan("");

// A new cell of the network at the given place.
TZelle& placed(Network& network, std::int32_t row, std::int32_t column,
               const std::string& name = "abc") {
    TZelle& cell = network.addCell(name);
    cell.row = row;
    cell.column = column;
    return cell;
}

TEST(Geometry, CellCentres) {
    struct Case {
        std::int32_t row, column;
        Point centre;
    } cases[] = {
        {1, 5, {50, 38}},
        {1, 17, {146, 38}},
        {2, 20, {170, 56}},
        {4, 23, {194, 92}},
        {-1, -1, {2, 2}},
        {33, 63, {514, 614}},
        // 2^31 - 1 times 8 plus 10 is 2^34 + 2, which wraps to 2.
        {0, std::numeric_limits<std::int32_t>::max(), {2, 20}},
        // -2^31 times 18 is a multiple of 2^32.
        {std::numeric_limits<std::int32_t>::min(), 0, {10, 20}},
    };
    Network network;
    for (const Case& c : cases) {
        EXPECT_EQ(cellCentre(placed(network, c.row, c.column), 20), c.centre)
            << c.row << " " << c.column;
    }
    EXPECT_EQ(cellCentre(placed(network, 1, 5), 0), (Point{50, 18}));
}

TEST(Geometry, MidpointsTruncateTowardZero) {
    EXPECT_EQ(midpoint({50, 38}, {146, 38}), (Point{98, 38}));
    EXPECT_EQ(midpoint({194, 92}, {170, 56}), (Point{182, 74}));
    EXPECT_EQ(midpoint({1, 2}, {2, 5}), (Point{1, 3}));
    EXPECT_EQ(midpoint({-3, 2}, {0, -5}), (Point{-1, -1}));
}

TEST(Geometry, NamePositions) {
    struct Case {
        std::string name;
        std::int32_t row, column;
        Point at;
    } cases[] = {
        {"abc", 1, 5, {40, 30}},  {"", 1, 5, {46, 30}},       {"abcd", 1, 5, {38, 30}},
        {"ab", -1, -1, {-6, -6}}, {"IN", 33, 50, {402, 606}},
    };
    Network network;
    for (const Case& c : cases) {
        EXPECT_EQ(namePosition(placed(network, c.row, c.column, c.name), 20), c.at) << c.name;
    }
}

TEST(Geometry, PotentialLevels) {
    struct Case {
        double potential, s;
        int level;
    } cases[] = {
        {0.0, 50.0, 1},                       // at rest
        {-30.0, 50.0, 1},                     // below 0 counts as 0
        {25.0, 50.0, 15},                     // 28 * 27 / 50 = 15.12
        {48.0, 50.0, 28},                     // 28 * 50 / 50
        {50.0, 50.0, 29},                     // at the threshold
        {1e9, 50.0, 29},                      // above it counts as the threshold
        {inf, 50.0, 29},  {0.0, 1e-300, 29},  // a tiny threshold gives a level far past the top
        {0.0, 0.0, 29},                       // 56 / 0 is infinite
        {5.0, -1.0, 0},  // the potential becomes -1, and 28 * 1 / -1 is negative
        {nan, 50.0, 0},   {10.0, nan, 0},    {-inf, 50.0, 1},
    };
    Network network;
    for (const Case& c : cases) {
        TZelle& cell = network.addCell("A");
        cell.potential() = c.potential;
        cell.s = c.s;
        EXPECT_EQ(potentialLevel(cell), c.level) << c.potential << " / " << c.s;
    }
}

TEST(Geometry, WeightLevels) {
    struct Case {
        double weight, s;
        int level;
    } cases[] = {
        {49.0, 50.0, 11},  // 12.2 * 49 / 50 = 11.956
        {12.0, 50.0, 2},   // 2.928
        {55.0, 50.0, 12},  // capped at the threshold
        {50.0, 50.0, 12},      {0.0, 50.0, 0},
        {-48.0, 50.0, 0},       // a negative weight clamps to the empty gauge
        {12.0, 0.0, 0},         // capped to 0, and 0 / 0 is no number
        {-1e300, -1e-300, 13},  // a huge quotient clamps to the top level
        {nan, 50.0, 0},        {inf, 50.0, 12},
    };
    Network network;
    for (const Case& c : cases) {
        TZelle& target = network.addCell("T");
        target.s = c.s;
        EXPECT_EQ(weightLevel(c.weight, target), c.level) << c.weight << " / " << c.s;
    }
}

TEST(Geometry, LevelsFromRealsStayInRange) {
    EXPECT_EQ(levelFromReal(-1e300, 14), 0);
    EXPECT_EQ(levelFromReal(0.999, 14), 0);
    EXPECT_EQ(levelFromReal(28.9, 14), 28);
    EXPECT_EQ(levelFromReal(29.0, 14), 29);
    EXPECT_EQ(levelFromReal(1e300, 14), 29);
    EXPECT_EQ(levelFromReal(1e300, 6), 13);
    EXPECT_EQ(levelFromReal(nan, 6), 0);
}

}  // namespace
}  // namespace zn
