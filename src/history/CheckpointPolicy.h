// Which checkpoints the history keeps: dense near the cycle shown and near the furthest cycle
// reached, thinned the further away they lie, and within a memory bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zn::history {

struct Kept {
    std::int32_t cycle;
    bool pinned;  // cycle 0's state and the states after outside changes: never dropped
    std::size_t bytes;
};

// The checkpoints to drop (indexes into kept, which is in cycle order), so that
// - around a cycle at distance A from both the focus and the furthest cycle, no two neighbours
//   lie closer than A / density cycles apart once one between them is dropped: about `density`
//   checkpoints per doubling of the distance;
// - their bytes come within the budget, dropping first those whose neighbours lie closest for
//   their distance.
// The pinned ones and the newest stay.
std::vector<std::size_t> thinOut(const std::vector<Kept>& kept, std::int32_t focus,
                                 std::int32_t furthest, int density, std::size_t budget);

}  // namespace zn::history
