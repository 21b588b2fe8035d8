// What the cell update changes of every cell in every cycle (CellState), and the dense store
// that keeps the states of one load in list order, in large pages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/LargePages.h"
#include "model/RecordArena.h"

namespace zn {

// Four cells to a cache line. The network keeps these densely in a store of their own, so that
// a cycle over a large network reads 16 bytes per cell and leaves the rest of each cell's record
// where it is.
struct alignas(16) CellState {
    double potential = 0.0;
    std::int32_t refractoryLeft = 0;
    // The cell's kind (0: none yet, the update then reads the cell's own record).
    std::uint32_t kind = 0;
};

// The states in order of making, which is list order backwards (every new cell goes to the
// front of the list), in blocks of one large page each.
class CellStates {
  public:
    CellState& make() { return store_.make(); }
    void clear() { store_.clear(); }
    std::size_t size() const { return store_.size(); }

    // The state of the cell at the place in list order (below size()).
    CellState& at(std::size_t place) {
        const std::size_t made = store_.size() - 1 - place;
        return store_.block(made / perBlock)[made % perBlock];
    }
    // The 64 states from the place on lie side by side, backwards from at(place), unless a
    // block ends among them: the first of them then, else nullptr.
    CellState* sideBySide(std::size_t place) {
        return (store_.size() - 1 - place) % perBlock >= 63 ? &at(place) : nullptr;
    }

  private:
    RecordArena<CellState, largePageBytes / sizeof(CellState)> store_;
    static constexpr std::size_t perBlock = decltype(store_)::blockCapacity;
};

}  // namespace zn
