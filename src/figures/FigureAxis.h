// What the figures' axes share: where the ticks of a cycle axis go, and numbers as labels.
#pragma once

#include <cstdint>
#include <string>

namespace zn::batch {

// The smallest of 1, 2, 5, 10, 20, 50 ... units whose ticks lie at least minGap apart when
// `span` units take `length` on the page.
std::int64_t tickStep(std::int64_t span, double length, double minGap);

// "1 cell", "2 cells": a count with its noun, which takes an "s" unless the count is 1.
std::string counted(std::uint64_t count, const std::string& noun);

// A value as a short label: at most four significant digits, "." as the point.
std::string valueLabel(double value);

}  // namespace zn::batch
