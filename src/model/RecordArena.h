// Stable storage for records that are made one at a time and dropped all at once: fixed blocks,
// so records made one after the other lie next to each other in memory and a pass over a large
// network walks memory in order instead of hopping between small chunks.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/LargePages.h"

namespace zn {

template <typename T, std::size_t FirstBlockSize = 1024>
class RecordArena {
  public:
    RecordArena() = default;
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;
    ~RecordArena() { clear(); }

    // A record built from the arguments, in the next free place.
    template <typename... Args>
    T& make(Args&&... args) {
        if (inUse_ == 0 || used_ == blocks_[inUse_ - 1]->capacity()) {
            if (inUse_ == blocks_.size())
                blocks_.push_back(
                    std::make_unique<Block>(blocks_.empty() ? FirstBlockSize : largeBlockSize));
            ++inUse_;
            used_ = 0;
        }
        T* record =
            std::construct_at(blocks_[inUse_ - 1]->slot(used_), std::forward<Args>(args)...);
        ++used_;
        ++count_;
        return *record;
    }

    // Ends the records but keeps the blocks for the next load, so a restart allocates nothing.
    void clear() {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (std::size_t b = 0; b < inUse_; ++b) {
                const std::size_t made = b + 1 == inUse_ ? used_ : blocks_[b]->capacity();
                std::destroy_n(blocks_[b]->slot(0), made);
            }
        }
        inUse_ = 0;
        used_ = 0;
        count_ = 0;
    }

    std::size_t size() const { return count_; }

    // With blocks of one size (FirstBlockSize a large page's worth), the k-th record made lies
    // in block k / blockCapacity: a store that can be walked block by block like an array.
    static constexpr std::size_t blockCapacity = FirstBlockSize;
    T* block(std::size_t b) {
        static_assert(FirstBlockSize == largeBlockSize, "only a store of equal blocks");
        return blocks_[b]->slot(0);
    }

    // The k-th record made (k below size()): the first block, then blocks of one size. The
    // store stays as it is; the record is the caller's to change.
    T& operator[](std::size_t k) const {
        if (k < FirstBlockSize)
            return *blocks_[0]->slot(k);
        const std::size_t later = k - FirstBlockSize;
        return *blocks_[1 + later / largeBlockSize]->slot(later % largeBlockSize);
    }

  private:
    // A small network fits the first block; the blocks after it fill a large page each.
    static constexpr std::size_t largeBlockSize = largePageBytes / sizeof(T);

    // Room for records, not records: they begin when made and end when cleared.
    class Block {
      public:
        explicit Block(std::size_t capacity) : capacity_(capacity) {
            if (capacity == largeBlockSize)
                region_ = allocateLargePages(largePageBytes);
            bytes_ = region_ ? region_
                             : ::operator new (capacity * sizeof(T), std::align_val_t{alignof(T)});
        }
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block() {
            if (region_)
                freeLargePages(region_, largePageBytes);
            else
                ::operator delete (bytes_, std::align_val_t{alignof(T)});
        }

        std::size_t capacity() const { return capacity_; }
        T* slot(std::size_t k) { return static_cast<T*>(bytes_) + k; }

      private:
        std::size_t capacity_;
        void* region_ = nullptr;
        void* bytes_ = nullptr;
    };

    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t inUse_ = 0;  // blocks holding records of the current load
    std::size_t used_ = 0;   // records in the last of them
    std::size_t count_ = 0;
};

}  // namespace zn
