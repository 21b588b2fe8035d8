// The cells by name: short names packed into one word in an open table, so a lookup costs one
// or two probes of a flat array; longer names, which a description never stores, in a map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zn {

struct TZelle;

class NameIndex {
  public:
    // The cell now stands for its name, whatever stood for it before; true when some cell did.
    bool assign(std::string_view name, TZelle* cell);
    TZelle* find(std::string_view name) const;
    void clear();

  private:
    struct Slot {
        std::uint64_t key = 0;  // 0: empty
        TZelle* cell = nullptr;
    };
    static constexpr std::size_t packedLength = 7;

    // The bytes of a short name above one byte holding its length + 1, never 0.
    static std::uint64_t pack(std::string_view name);
    std::size_t home(std::uint64_t key) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::unordered_map<std::string, TZelle*> long_;
};

}  // namespace zn
