// What lies under a point of the canvas: a cell's circle or a synapse's weight gauge, as the
// full drawing of the network places them.
#pragma once

#include <cstdint>

namespace zn {
class Network;
}

namespace zn::history {

struct Hit {
    enum class Kind { nothing, cell, synapse };
    Kind kind = Kind::nothing;
    std::uint32_t id = 0;  // the place in list order
    bool operator==(const Hit&) const = default;
};

// The pixel (x, y) lies on a circle when its centre (x + 0.5, y + 0.5) lies within the circle's
// radius of the middle of the circle's box: a box from c - r to c + r (the right and bottom
// bounds outside it) has its middle at c. Cells (radius 16) lie over the synapses, and of two
// that overlap the later in list order, drawn later, lies on top. A synapse's gauge (radius 7)
// sits at the middle of its line; only a synapse that is drawn as a line has one (both cells on
// the grid, at different places).
Hit hitAt(Network& network, std::int32_t topMargin, int x, int y);

}  // namespace zn::history
