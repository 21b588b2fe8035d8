// What a network costs in memory once loaded, told by its counts of cells and synapses, and a
// count of those in a description as its bytes come in: so that a network too large for the
// memory is refused before it takes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/Network.h"

namespace zn {

// What one cell and one synapse cost once loaded, beyond their records: the name index, the
// orders in which the cycle walks them, the reader's list of what it made, and the text's line.
// What bench/large.cpp measures (load_bytes_per_cell) stays below them.
inline constexpr std::uint64_t loadedCellBytes = sizeof(TZelle) + sizeof(CellState) + 96 + 24;
inline constexpr std::uint64_t loadedSynapseBytes = sizeof(TSynapse) + 24 + 16;

struct NetworkSize {
    std::uint64_t cells = 0;
    std::uint64_t synapses = 0;

    std::uint64_t loadedBytes() const {
        return cells * loadedCellBytes + synapses * loadedSynapseBytes;
    }
};

// Counts the lines that make cells (z) and synapses (c) in a description, up to the line "<<<"
// that ends it, from pieces of its bytes that may cut a line anywhere. A c line that makes no
// synapse counts too: the count is what the network may need at most.
class DescriptionSize {
  public:
    // The next bytes of the text, line ends as "\n".
    void add(std::string_view bytes);
    const NetworkSize& size() const { return size_; }

  private:
    NetworkSize size_;
    std::size_t lineLength_ = 0;  // of the line the last piece cut, so far
    char head_[4] = {};           // its first bytes, enough to tell "<<<"
    bool ended_ = false;
};

}  // namespace zn
