// What the history notes of each cycle as it runs: the cells that fired, and, where the network
// is small enough to look at every synapse after each cycle, the weights that changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zn {
class Network;
struct TZelle;
}  // namespace zn

namespace zn::history {

// Entries of cycles in the order they ran; a cycle without entries takes no room.
template <typename Entry>
class CycleLists {
  public:
    void add(const Entry& entry) { entries_.push_back(entry); }
    // The entries added since the last close belong to this cycle.
    void close(std::int32_t cycle) {
        const std::size_t open = entries_.size() - closed_;
        if (open != 0)
            cycles_.push_back({cycle, static_cast<std::uint32_t>(open)});
        closed_ = entries_.size();
    }
    // Forgets the cycles from this one on, and the entries not yet closed.
    void dropFrom(std::int32_t cycle) {
        std::size_t kept = 0;
        std::size_t entries = 0;
        while (kept < cycles_.size() && cycles_[kept].cycle < cycle)
            entries += cycles_[kept++].count;
        cycles_.resize(kept);
        entries_.resize(entries);
        closed_ = entries;
    }
    // Forgets the cycles before this one, calling gone(entry) for each entry forgotten.
    template <typename Gone>
    void dropBefore(std::int32_t cycle, Gone gone) {
        std::size_t dropped = 0;
        std::size_t entries = 0;
        while (dropped < cycles_.size() && cycles_[dropped].cycle < cycle)
            entries += cycles_[dropped++].count;
        for (std::size_t k = 0; k < entries; ++k)
            gone(entries_[k]);
        cycles_.erase(cycles_.begin(), cycles_.begin() + static_cast<std::ptrdiff_t>(dropped));
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(entries));
        closed_ -= entries;
    }
    // visit(cycle, entry) for the entries of the closed cycles before `before`, in order.
    template <typename Visit>
    void forEach(std::int32_t before, Visit visit) const {
        std::size_t at = 0;
        for (const Closed& c : cycles_) {
            if (c.cycle >= before)
                return;
            for (std::uint32_t k = 0; k < c.count; ++k)
                visit(c.cycle, entries_[at + k]);
            at += c.count;
        }
    }
    // The first cycle that has entries, if any.
    bool empty() const { return cycles_.empty(); }
    std::int32_t firstCycle() const { return cycles_.front().cycle; }
    std::size_t bytes() const {
        return entries_.capacity() * sizeof(Entry) + cycles_.capacity() * sizeof(Closed);
    }
    void clear() {
        entries_.clear();
        cycles_.clear();
        closed_ = 0;
    }

  private:
    struct Closed {
        std::int32_t cycle;
        std::uint32_t count;
    };
    std::vector<Entry> entries_;
    std::vector<Closed> cycles_;
    std::size_t closed_ = 0;
};

// The cells that fired in each cycle, by their records: a firing cell's record need not be in
// the cache when it fires, and its place is looked up only when asked for.
using FiringRecord = CycleLists<const TZelle*>;

struct WeightChange {
    std::int32_t cycle;  // the weight is w after this cycle
    double w;
};

// The weights of every synapse as they stood when the record began, and each change after a
// cycle, by comparing every weight with the one before, bit for bit.
class WeightRecord {
  public:
    void start(Network& network);
    void close(Network& network, std::int32_t cycle);
    // Forgets the changes from this cycle on.
    void dropFrom(std::int32_t cycle);
    // Forgets the changes before this cycle: the weights at the start move on past them.
    void dropBefore(std::int32_t cycle);
    double startWeight(std::uint32_t place) const { return start_[place]; }
    std::vector<WeightChange> changesOf(std::uint32_t place, std::int32_t before) const;
    bool empty() const { return changes_.empty(); }
    std::int32_t firstCycle() const { return changes_.firstCycle(); }
    std::size_t bytes() const;
    void clear();

  private:
    struct Change {
        std::uint32_t place;
        double w;
    };
    std::vector<double> start_;
    std::vector<double> last_;
    CycleLists<Change> changes_;
};

}  // namespace zn::history
