// The open table of short names: linear probing in a power-of-two table kept at most three
// quarters full.
#include "model/NameIndex.h"

#include <bit>

namespace zn {

std::uint64_t NameIndex::pack(std::string_view name) {
    std::uint64_t key = 0;
    for (std::size_t k = name.size(); k-- > 0;)
        key = (key << 8) | static_cast<unsigned char>(name[k]);
    return (key << 8) | (name.size() + 1);
}

std::size_t NameIndex::home(std::uint64_t key) const {
    // Fibonacci hashing: the top bits of the product spread names that differ in any byte
    // (middle bits leave names that differ only in their last bytes in long runs).
    const std::uint64_t mixed = key * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> (64 - std::countr_zero(slots_.size())));
}

bool NameIndex::assign(std::string_view name, TZelle* cell) {
    if (4 * (used_ + 1) > 3 * slots_.size())
        grow();
    const std::uint64_t key = pack(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = home(key);; k = (k + 1) & mask) {
        if (slots_[k].key == key) {
            slots_[k].cell = cell;
            return true;
        }
        if (slots_[k].key == 0) {
            slots_[k] = {key, cell};
            ++used_;
            return false;
        }
    }
}

TZelle* NameIndex::find(std::string_view name) const {
    if (name.size() > CellName::capacity || slots_.empty())
        return nullptr;
    const std::uint64_t key = pack(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = home(key);; k = (k + 1) & mask) {
        if (slots_[k].key == key)
            return slots_[k].cell;
        if (slots_[k].key == 0)
            return nullptr;
    }
}

void NameIndex::prefetch(std::string_view name) const {
    if (name.size() <= CellName::capacity && !slots_.empty())
        __builtin_prefetch(&slots_[home(pack(name))]);
}

void NameIndex::clear() {
    slots_.assign(slots_.size(), Slot{});
    used_ = 0;
}

void NameIndex::grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.key == 0)
            continue;
        std::size_t k = home(slot.key);
        while (slots_[k].key != 0)
            k = (k + 1) & mask;
        slots_[k] = slot;
    }
}

}  // namespace zn
