// Stable storage for records that are made one at a time and dropped all at once: fixed blocks,
// so records made one after the other lie next to each other in memory and a pass over a large
// network walks memory in order instead of hopping between small chunks.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace zn {

template <typename T, std::size_t BlockSize = 1024>
class RecordArena {
  public:
    T& make() {
        if (inUse_ == 0 || used_ == BlockSize) {
            if (inUse_ == blocks_.size())
                blocks_.push_back(std::make_unique<T[]>(BlockSize));
            ++inUse_;
            used_ = 0;
        }
        T& record = blocks_[inUse_ - 1][used_++];
        record = T{};
        ++count_;
        return record;
    }

    // Keeps the blocks for the next load, so a restart allocates nothing new.
    void clear() {
        inUse_ = 0;
        used_ = 0;
        count_ = 0;
    }

    std::size_t size() const { return count_; }

  private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t inUse_ = 0;  // blocks holding records of the current load
    std::size_t used_ = 0;   // records in the last of them
    std::size_t count_ = 0;
};

}  // namespace zn
