// The awake and decaying cells: every cell woken at once, and one cell woken on any of several
// threads.
#include "model/ActiveCells.h"

namespace zn {

void ActiveCells::wakeAll(std::size_t cells) {
    awake_.assign(cells, true);
    decaying_.assign(cells, false);
}

void ActiveCells::wakeAtShared(std::uint32_t place) {
    // A word is written only where it changes: most arrivals reach cells already awake.
    if (!awake_.test(place, true))
        awake_.set(place, true);
    if (decaying_.test(place, true))
        decaying_.reset(place, true);
}

}  // namespace zn
