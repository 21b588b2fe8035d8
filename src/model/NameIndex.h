// The cells by name: names (at most 4 bytes) packed into one word in an open table, so a lookup
// costs one or two probes of a flat array.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/CellName.h"

namespace zn {

struct TZelle;

class NameIndex {
  public:
    // The cell now stands for its name (at most CellName::capacity bytes), whatever stood for it
    // before; true when some cell did.
    bool assign(std::string_view name, TZelle* cell);
    // Empty for a name longer than a cell's.
    TZelle* find(std::string_view name) const;
    // Asks for the memory that a find or assign of the name will read, some time before it.
    void prefetch(std::string_view name) const;
    void clear();

  private:
    struct Slot {
        std::uint64_t key = 0;  // 0: empty
        TZelle* cell = nullptr;
    };

    // The bytes of a short name above one byte holding its length + 1, never 0.
    static std::uint64_t pack(std::string_view name);
    std::size_t home(std::uint64_t key) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace zn
