// The grid mapping and the gauge levels.
#include "view/ViewGeometry.h"

namespace zn {

// Column 3 and row 2 with a topMargin of 30 give x = 3 * 8 + 10 = 34 and y = 2 * 18 + 30 = 66. The
// products are formed in 64 bits and then wrapped, so no field value overflows.
Point cellCentre(const TZelle& cell, std::int32_t topMargin) {
    return {wrap32(static_cast<std::int64_t>(cell.column) * gridColumnPitch + gridLeft),
            add32(wrap32(static_cast<std::int64_t>(cell.row) * gridRowPitch), topMargin)};
}

Point midpoint(Point a, Point b) {
    return {add32(a.x, b.x) / 2, add32(a.y, b.y) / 2};
}

Point namePosition(const TZelle& cell, std::int32_t topMargin) {
    const Point centre = cellCentre(cell, topMargin);
    const auto n = static_cast<std::int64_t>(cell.name().size());
    return {add32(centre.x, -nameLeft - nameShiftPerCharacter * n), add32(centre.y, -nameAbove)};
}

int levelFromReal(double value, int radius) {
    // Comparisons first, so that no out-of-range real is ever converted.
    if (!(value >= 1.0))
        return 0;
    const int top = maxLevel(radius);
    if (value >= static_cast<double>(top))
        return top;
    return static_cast<int>(value);
}

// With s = 30, p = 14 gives 28 * 16 / 30 = 14.9, level 14; p = 30 gives 29.9, level 29, the top
// for radius 14.
int potentialLevel(const TZelle& cell) {
    double p = cell.potential();
    if (p < 0.0)
        p = 0.0;
    if (p > cell.s)
        p = cell.s;
    return levelFromReal(potentialGaugeRows * (p + 2.0) / cell.s, potentialRadius);
}

// A negative weight isn't raised here, as levelFromReal turns it into 0. A weight of s gives 12.2,
// level 12.
int weightLevel(double weight, const TZelle& target) {
    double q = weight;
    if (q > target.s)
        q = target.s;
    return levelFromReal(weightGaugeRows * q / target.s, weightRadius);
}

}  // namespace zn
