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
        std::size_t home(std::uint32_t key) const;
        void grow();

        std::vector<Slot> slots_;
        std::size_t used_ = 0;
    };

    // The bytes of a name, the first in the lowest byte.
    static std::uint32_t pack(std::string_view name);

    std::array<Table, CellName::capacity + 1> bySize_;
};

}  // namespace zn
