// The hit test over the cells' circles, then the synapses' gauges.
#include "history/HitTest.h"

#include "view/ViewGeometry.h"

namespace zn::history {

namespace {

// In doubled coordinates: the pixel's centre at 2x + 1, the box's middle at 2c.
bool within(int x, int y, Point centre, int radius) {
    const long long dx = 2LL * x + 1 - 2LL * centre.x;
    const long long dy = 2LL * y + 1 - 2LL * centre.y;
    return dx * dx + dy * dy <= 4LL * radius * radius;
}

}  // namespace

Hit hitAt(Network& network, std::int32_t topMargin, int x, int y) {
    Hit hit;
    const std::vector<TZelle*>& cells = network.cellsInListOrder();
    for (const TZelle* cell : cells) {
        if (cell->column != -1 && within(x, y, cellCentre(*cell, topMargin), cellRadius))
            hit = {Hit::Kind::cell, cell->place};
    }
    if (hit.kind == Hit::Kind::cell)
        return hit;
    for (const TZelle* cell : cells) {
        if (cell->row == -1)
            continue;
        for (const TSynapse* s = cell->synapses; s != nullptr; s = s->next) {
            const TZelle* target = s->target;
            if (target == nullptr || target->row == -1 ||
                (target->row == cell->row && target->column == cell->column))
                continue;
            const Point m = midpoint(cellCentre(*cell, topMargin), cellCentre(*target, topMargin));
            if (within(x, y, m, markerRadius))
                hit = {Hit::Kind::synapse, s->place};
        }
    }
    return hit;
}

}  // namespace zn::history
