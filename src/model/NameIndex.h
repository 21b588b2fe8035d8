// The cells by name: one open table for each length a name can have (0 to 4 bytes), each name
// packed into one 32-bit word beside the number of the cell that holds it, so a lookup costs one
// or two probes of a flat array of 8-byte slots.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/CellName.h"

namespace zn {

class NameIndex {
  public:
    // No cell has the name.
    static constexpr std::uint32_t none = UINT32_MAX;

    // The cell made `made`-th (below none) now stands for its name (at most CellName::capacity
    // bytes), whatever stood for it before; true when some cell did.
    bool assign(std::string_view name, std::uint32_t made);
    // The number of the cell that stands for the name; none for a name longer than a cell's.
    std::uint32_t find(std::string_view name) const;
    // Asks for the memory that a find or assign of the name will read, some time before it.
    void prefetch(std::string_view name) const;
    void clear();

  private:
    // Linear probing in a power-of-two table kept at most three quarters full.
    class Table {
      public:
        bool assign(std::uint32_t key, std::uint32_t made);
        std::uint32_t find(std::uint32_t key) const;
        void prefetch(std::uint32_t key) const;
        void clear();

      private:
        struct Slot {
            std::uint32_t key = 0;
            std::uint32_t cell = 0;  // the cell's number + 1; 0: empty
        };
        // The slots, all empty at first. From a large page up they are mapped from the system
        // and given back whole when the table grows: freed to the heap, the old tables of a
        // large load would stay resident beside the new one.
        class Slots {
          public:
            Slots() = default;
            explicit Slots(std::size_t count);
            Slots(const Slots&) = delete;
            Slots& operator=(const Slots&) = delete;
            ~Slots();
            void swap(Slots& other) noexcept;

            std::size_t size() const { return size_; }
            bool empty() const { return size_ == 0; }
            Slot* data() { return data_; }
            Slot& operator[](std::size_t k) { return data_[k]; }
            const Slot& operator[](std::size_t k) const { return data_[k]; }

          private:
            Slot* data_ = nullptr;
            std::size_t size_ = 0;
            bool mapped_ = false;
        };
        std::size_t home(std::uint32_t key) const;
        void grow();

        Slots slots_;
        std::size_t used_ = 0;
    };

    // The bytes of a name, the first in the lowest byte.
    static std::uint32_t pack(std::string_view name);

    std::array<Table, CellName::capacity + 1> bySize_;
};

}  // namespace zn
