// The cells whose update may change anything, as bits by place in list order (awake, and among
// them those that only decay), and the walk over their states that the cell update takes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "model/AtomicBits.h"
#include "model/CellStates.h"

namespace zn {

// A cell whose update would leave it exactly as it is rests, and the cycle passes over it,
// until something sets its potential or refractory count again and wakes it. Of the cells that
// do not rest, those whose next update is a decay alone (of the potential by a, the cell below
// its threshold, past its refractory period, v and weights fixed) may be kept apart as
// decaying: most cells of a large network are, and they are walked without the checks and
// branches of a full update. A woken cell is awake, not decaying.
class ActiveCells {
  public:
    explicit ActiveCells(CellStates& states) : states_(states) {}
    ActiveCells(const ActiveCells&) = delete;
    ActiveCells& operator=(const ActiveCells&) = delete;

    // What a cell is after its update: what its next update must be.
    enum class Next : std::uint8_t { update, decay, rest };

    // Every one of that many cells awake, as after a new list order.
    void wakeAll(std::size_t cells);
    void wakeAt(std::uint32_t place) {
        awake_.set(place, false);
        decaying_.reset(place, false);
    }
    // The same for passes on several threads at once.
    void wakeAtShared(std::uint32_t place);

    // Calls update(state, place) for the awake cells at places from .. to - 1 of list order,
    // in that order, and decay(state, place) for the decaying ones among them, walking their
    // states in place; each says what the cell's next update is. A cell made decaying (or
    // awake) is visited as such from the next walk on. With shared, walks over places that do
    // not overlap may run at the same time.
    template <typename Update, typename Decay>
    void visitAwakeStates(std::size_t from, std::size_t to, bool shared, Update update,
                          Decay decay);

  private:
    CellStates& states_;
    AtomicBits awake_;     // bit k of word w: the cell at 64 w + k is awake
    AtomicBits decaying_;  // ... is decaying (never both)
};

template <typename Update, typename Decay>
void ActiveCells::visitAwakeStates(std::size_t from, std::size_t to, bool shared, Update update,
                                   Decay decay) {
    for (std::size_t word = from / 64; word * 64 < to; ++word) {
        const std::size_t low = word * 64;
        std::uint64_t mine = ~std::uint64_t{0};
        if (from > low)
            mine &= ~std::uint64_t{0} << (from - low);
        if (to - low < 64)
            mine &= (std::uint64_t{1} << (to - low)) - 1;
        // Both sets as they were before the word's first visit: a cell moved from one to the
        // other is not visited again in this walk.
        std::uint64_t updating = awake_.load(word, shared) & mine;
        std::uint64_t decaying = decaying_.load(word, shared) & mine;
        if ((updating | decaying) == 0)
            continue;
        CellState* const top = states_.sideBySide(low);
        const auto stateOf = [&](std::size_t k) -> CellState& {
            return top ? *(top - k) : states_.at(low + k);
        };
        // The cells of one set leave it unless their next update is as before; those whose
        // next update is the other set's join that.
        const auto walk = [&](std::uint64_t bits, auto& visit, Next stay, Next other,
                              std::uint64_t& leave, std::uint64_t& join) {
            for (; bits != 0; bits &= bits - 1) {
                const std::size_t k = static_cast<std::size_t>(std::countr_zero(bits));
                const Next next = visit(stateOf(k), low + k);
                if (next != stay)
                    leave |= std::uint64_t{1} << k;
                if (next == other)
                    join |= std::uint64_t{1} << k;
            }
        };
        std::uint64_t leaveAwake = 0, toDecaying = 0, leaveDecaying = 0, toAwake = 0;
        walk(updating, update, Next::update, Next::decay, leaveAwake, toDecaying);
        walk(decaying, decay, Next::decay, Next::update, leaveDecaying, toAwake);
        // Bits of one's own places only: the other bits of a word at the end of a walk may
        // belong to a walk on another thread.
        if ((leaveAwake | toAwake) != 0)
            awake_.change(word, leaveAwake, toAwake, shared);
        if ((leaveDecaying | toDecaying) != 0)
            decaying_.change(word, leaveDecaying, toDecaying, shared);
    }
}

}  // namespace zn
