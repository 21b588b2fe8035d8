// The spikes in flight: each synapse's countdown by place in list order, the bits of the
// synapses that may carry a spike, and the visit of those in list order that the transmission
// takes, with its targets asked for from memory ahead.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/AtomicBits.h"
#include "model/CellStates.h"
#include "model/Records.h"
#include "model/Wrapping.h"

namespace zn {

// A synapse's countdown is 0 while it carries no spike, else the cycles until its spike arrives
// (it arrives when the countdown is 1). The synapses that may carry a spike are kept as one bit
// per place, so that the transmission passes over idle synapses 64 at a time. The bits are read
// from the countdowns with each new order; after that, each countdown set joins them. A synapse
// without a target never carries a spike anywhere: its countdown stays as it was set, and it has
// no bit.
class SpikesInFlight {
  public:
    // The target place of a synapse whose target is missing.
    static constexpr std::uint32_t noTarget = UINT32_MAX;

    // Over the network's synapses and their targets' places in list order, and its cells'
    // states: what an arriving spike reads.
    SpikesInFlight(const std::vector<TSynapse*>& synapses,
                   const std::vector<std::uint32_t>& targets, CellStates& states)
        : synapses_(synapses), targets_(targets), states_(states) {}
    SpikesInFlight(const SpikesInFlight&) = delete;
    SpikesInFlight& operator=(const SpikesInFlight&) = delete;

    // 0 past the places of the order.
    std::int32_t countdown(std::size_t place) const {
        return place < countdowns_.size() ? countdowns_[place] : 0;
    }
    void set(std::size_t place, std::int32_t countdown) {
        countdowns_[place] = countdown;
        if (countdown != 0 && targets_[place] != noTarget)
            inFlight_.set(place, false);
    }
    // Sends a spike down each synapse at the places from .. to - 1: its countdown becomes
    // delay(place) + 1 (wrapping at the top), and a spike still in flight is replaced. With
    // shared, synapses whose bits share a word may be sent spikes on several threads at once.
    template <typename Delay>
    void send(std::size_t from, std::size_t to, Delay delay, bool shared) {
        // The stores' addresses are read once: through the references, each countdown written
        // would have the loop read them again.
        std::int32_t* const countdowns = countdowns_.data();
        const std::uint32_t* const targets = targets_.data();
        for (std::size_t place = from; place < to; ++place) {
            const std::int32_t countdown = wrappingAdd(delay(place), 1);
            countdowns[place] = countdown;
            if (countdown != 0 && targets[place] != noTarget)
                inFlight_.set(place, shared);
        }
    }

    // A new order: takeCountdowns hands out the old one's by place (and leaves none), to be
    // carried to their synapses' new places; setCountdowns takes those of the new order, its
    // targets built, and reads the bits from them.
    std::vector<std::int32_t> takeCountdowns();
    void setCountdowns(std::vector<std::int32_t> countdowns);
    void clear();

    std::size_t words() const { return inFlight_.words(); }
    // Calls each(countdown, place) for each synapse with a target whose countdown is not 0,
    // in list order, with its countdown to change; a synapse whose countdown each leaves at 0
    // is idle from then on.
    template <typename Each>
    void visit(Each each) {
        visit(0, words(), places_, each);
    }
    // The same over the places of words from .. to - 1 only, with its own room for the places
    // it gathers: passes over words that do not overlap may run at the same time.
    template <typename Each>
    void visit(std::size_t fromWord, std::size_t toWord, std::vector<std::size_t>& places,
               Each each);

  private:
    const std::vector<TSynapse*>& synapses_;
    const std::vector<std::uint32_t>& targets_;
    CellStates& states_;
    std::vector<std::int32_t> countdowns_;
    AtomicBits inFlight_;              // bit k of word w: place 64 w + k may carry a spike
    std::vector<std::size_t> places_;  // the set bits of one visit, in list order
};

template <typename Each>
void SpikesInFlight::visit(std::size_t fromWord, std::size_t toWord,
                           std::vector<std::size_t>& places, Each each) {
    places.clear();
    for (std::size_t word = fromWord; word < toWord; ++word) {
        for (std::uint64_t bits = inFlight_.load(word, false); bits != 0; bits &= bits - 1)
            places.push_back(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
    // In a large network the synapses with spikes and their targets lie anywhere in memory:
    // the countdown, and for an arriving spike (countdown 1) the target's place and the entry
    // in the order, then the synapse and the target's state, then the target's record (named
    // by the synapse), are asked for in turn some way ahead of the visit, each once the one
    // before it has had time to arrive.
    constexpr std::size_t countdownAhead = 64;
    constexpr std::size_t entryAhead = 48;
    constexpr std::size_t synapseAhead = 24;
    constexpr std::size_t targetAhead = 8;
    const std::size_t count = places.size();
    std::int32_t* const countdowns = countdowns_.data();
    TSynapse* const* const synapses = synapses_.data();
    const std::uint32_t* const targets = targets_.data();
    CellStates& states = states_;
    for (std::size_t k = 0; k < count; ++k) {
        if (k + countdownAhead < count)
            __builtin_prefetch(&countdowns[places[k + countdownAhead]], 1);
        if (k + entryAhead < count && countdowns[places[k + entryAhead]] == 1) {
            __builtin_prefetch(&synapses[places[k + entryAhead]]);
            __builtin_prefetch(&targets[places[k + entryAhead]]);
        }
        if (k + synapseAhead < count && countdowns[places[k + synapseAhead]] == 1) {
            const std::size_t soon = places[k + synapseAhead];
            __builtin_prefetch(synapses[soon], 1);
            __builtin_prefetch(&states.at(targets[soon]), 1);
        }
        if (k + targetAhead < count && countdowns[places[k + targetAhead]] == 1)
            __builtin_prefetch(synapses[places[k + targetAhead]]->target);
        const std::size_t place = places[k];
        std::int32_t& countdown = countdowns[place];
        if (countdown != 0)
            each(countdown, place);
        if (countdown == 0)
            inFlight_.reset(place, false);
    }
}

}  // namespace zn
