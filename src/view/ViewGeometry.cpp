// The grid mapping and the gauge levels.
#include "view/ViewGeometry.h"

namespace zn {

Point cellCentre(const TZelle& cell, std::int32_t topMargin) {
    return {wrap32(static_cast<std::int64_t>(cell.column) * 8 + 10),
            add32(wrap32(static_cast<std::int64_t>(cell.row) * 18), topMargin)};
}

Point midpoint(Point a, Point b) {
    return {add32(a.x, b.x) / 2, add32(a.y, b.y) / 2};
}

Point namePosition(const TZelle& cell, std::int32_t topMargin) {
    const Point centre = cellCentre(cell, topMargin);
    const auto n = static_cast<std::int64_t>(cell.name().size());
    return {add32(centre.x, -4 - 2 * n), add32(centre.y, -8)};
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

int potentialLevel(const TZelle& cell) {
    double p = cell.potential();
    if (p < 0.0)
        p = 0.0;
    if (p > cell.s)
        p = cell.s;
    return levelFromReal(28.0 * (p + 2.0) / cell.s, potentialRadius);
}

int weightLevel(double weight, const TZelle& target) {
    double q = weight;
    if (q > target.s)
        q = target.s;
    return levelFromReal(12.2 * q / target.s, weightRadius);
}

}  // namespace zn
