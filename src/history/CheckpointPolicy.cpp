// The thinning of checkpoints by distance and by memory.
#include "history/CheckpointPolicy.h"

#include <algorithm>
#include <cstdlib>

namespace zn::history {

namespace {

// Chooses the checkpoints to drop in two passes: the first by spacing, the second by bytes until
// the budget holds or no candidate is left. Both weigh a checkpoint by its distance to the focus
// or the furthest cycle, whichever is nearer, taken in 64 bits so that the difference cannot
// overflow.
long long distance(std::int32_t cycle, std::int32_t focus, std::int32_t furthest) {
    const long long toFocus = std::llabs(static_cast<long long>(focus) - cycle);
    const long long toFurthest = std::llabs(static_cast<long long>(furthest) - cycle);
    return std::min(toFocus, toFurthest);
}

}  // namespace

std::vector<std::size_t> thinOut(const std::vector<Kept>& kept, std::int32_t focus,
                                 std::int32_t furthest, int density, std::size_t budget) {
    const std::size_t n = kept.size();
    std::vector<bool> dropped(n, false);
    if (n < 3)
        return {};
    // The density rule, from the newest down: each one's newer neighbour is the last kept.
    std::size_t newer = n - 1;
    // Stopping at 1 spares the oldest, gives kept[k - 1] a valid index and keeps the unsigned k
    // from wrapping.
    for (std::size_t k = n - 2; k >= 1; --k) {
        const long long gap = static_cast<long long>(kept[newer].cycle) - kept[k - 1].cycle;
        const long long far = distance(kept[k].cycle, focus, furthest);
        // With density 4 and neighbours at 100 and 120, a checkpoint at distance 80 goes, as 20 *
        // 4 <= 80, and one at distance 79 stays.
        if (!kept[k].pinned && gap * std::max(density, 1) <= far)
            dropped[k] = true;
        else
            newer = k;
    }
    std::size_t total = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (!dropped[k])
            total += kept[k].bytes;
    }
    // The memory rule: the kept one whose neighbours lie closest for its distance goes first.
    while (total > budget) {
        std::size_t worst = n;
        double worstScore = 0;
        std::size_t older = 0;
        for (std::size_t k = 1; k + 1 < n; ++k) {
            if (dropped[k])
                continue;
            std::size_t next = k + 1;
            while (next < n - 1 && dropped[next])
                ++next;
            if (!kept[k].pinned) {
                const double gap = static_cast<double>(kept[next].cycle) - kept[older].cycle;
                // The 1 avoids a division by zero at the focus itself.
                const double far =
                    static_cast<double>(distance(kept[k].cycle, focus, furthest)) + 1;
                const double score = gap / far;
                if (worst == n || score < worstScore) {
                    worst = k;
                    worstScore = score;
                }
            }
            older = k;
        }
        // Only pinned ones and the two ends are left, so the total may stay above the budget.
        if (worst == n)
            break;
        dropped[worst] = true;
        total -= kept[worst].bytes;
    }
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < n; ++k) {
        if (dropped[k])
            out.push_back(k);
    }
    return out;
}

}  // namespace zn::history
