// The grid mapping from cell positions to pixels and the gauge levels of potentials and
// weights, all free of undefined behaviour for any field values.
#pragma once

#include <cstdint>

#include "model/Network.h"
#include "platform/Events.h"

namespace zn {

// Positions far off the grid wrap as 32-bit signed arithmetic does.
constexpr std::int32_t wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}
constexpr std::int32_t add32(std::int32_t a, std::int64_t b) {
    return wrap32(static_cast<std::int64_t>(a) + b);
}

constexpr int cellRadius = 16;
constexpr int potentialRadius = 14;
constexpr int markerRadius = 7;
constexpr int weightRadius = 6;
// The full red disc of a cell that has just fired.
constexpr int firedLevel = 28;

Point cellCentre(const TZelle& cell, std::int32_t topMargin);
// Halves of integer sums, truncated toward zero.
Point midpoint(Point a, Point b);
// Top-left corner of a cell's name, centred on the cell.
Point namePosition(const TZelle& cell, std::int32_t topMargin);

// The highest level a gauge of this radius can show: every row up to the top tangent.
constexpr int maxLevel(int radius) {
    return 2 * radius + 1;
}
// Truncates toward zero into 0..maxLevel(radius); NaN counts as 0.
int levelFromReal(double value, int radius);

// Trunc(28 (p + 2) / s) with p the potential clamped to 0..s.
int potentialLevel(const TZelle& cell);
// Trunc(12.2 q / s) with q the weight capped at the target's threshold s.
int weightLevel(double weight, const TZelle& target);

}  // namespace zn
