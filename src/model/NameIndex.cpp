// The tables of names by length: linear probing from a Fibonacci hash of the packed bytes.
#include "model/NameIndex.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

#include "model/LargePages.h"

namespace zn {

std::uint32_t NameIndex::pack(std::string_view name) {
    std::uint32_t key = 0;
    // Walking from the last byte to the first leaves the first one lowest: "ab" gives 0x62, then
    // 0x6261. The length is not in the key, so "a" and "a" followed by a zero byte pack alike;
    // separate tables by length keep them apart.
    for (std::size_t k = name.size(); k-- > 0;)
        key = (key << 8) | static_cast<unsigned char>(name[k]);
    return key;
}

// The length picks the table unchecked, so a name over the capacity would index past the array.
// find and prefetch do check, since they may be given longer words.
bool NameIndex::assign(std::string_view name, std::uint32_t made) {
    return bySize_[name.size()].assign(pack(name), made);
}

std::uint32_t NameIndex::find(std::string_view name) const {
    if (name.size() > CellName::capacity)
        return none;
    return bySize_[name.size()].find(pack(name));
}

void NameIndex::prefetch(std::string_view name) const {
    if (name.size() <= CellName::capacity)
        bySize_[name.size()].prefetch(pack(name));
}

void NameIndex::clear() {
    for (Table& table : bySize_)
        table.clear();
}

std::size_t NameIndex::Table::home(std::uint32_t key) const {
    // The top bits of the product spread names that differ in any byte (its middle bits would
    // leave names that differ only in their last bytes in long runs).
    const std::uint64_t mixed = std::uint64_t{key} * 0x9E3779B97F4A7C15ull;
    // With 64 slots the shift is 58, leaving 6 bits, 0 to 63. The table must have slots: callers
    // test for that or grow first.
    return static_cast<std::size_t>(mixed >> (64 - std::countr_zero(slots_.size())));
}

bool NameIndex::Table::assign(std::uint32_t key, std::uint32_t made) {
    // Testing before the insert keeps empty slots in the table, and these end the probe loops.
    // With 64 slots, 48 names fit and the next insert doubles the table; with none, the first
    // insert grows it.
    if (4 * (used_ + 1) > 3 * slots_.size())
        grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = home(key);; k = (k + 1) & mask) {
        Slot& slot = slots_[k];
        if (slot.cell == 0) {
            slot = {key, made + 1};
            ++used_;
            return false;
        }
        if (slot.key == key) {
            slot.cell = made + 1;
            return true;
        }
    }
}

std::uint32_t NameIndex::Table::find(std::uint32_t key) const {
    if (slots_.empty())
        return none;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = home(key);; k = (k + 1) & mask) {
        const Slot& slot = slots_[k];
        // Names are never removed singly, so a gap in the run proves the key absent.
        if (slot.cell == 0)
            return none;
        if (slot.key == key)
            return slot.cell - 1;
    }
}

void NameIndex::Table::prefetch(std::uint32_t key) const {
    if (!slots_.empty())
        __builtin_prefetch(&slots_[home(key)]);
}

void NameIndex::Table::clear() {
    // The slots stay allocated, so the next load starts with the size already reached.
    std::fill_n(slots_.data(), slots_.size(), Slot{});
    used_ = 0;
}

void NameIndex::Table::grow() {
    Slots old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t j = 0; j < old.size(); ++j) {
        const Slot& slot = old[j];
        if (slot.cell == 0)
            continue;
        // The home depends on the table size, so slots cannot be copied across by position. Keys
        // are distinct here, so a free slot is all that is sought.
        std::size_t k = home(slot.key);
        while (slots_[k].cell != 0)
            k = (k + 1) & mask;
        slots_[k] = slot;
    }
}

NameIndex::Table::Slots::Slots(std::size_t count) : size_(count) {
    const std::size_t bytes = count * sizeof(Slot);
    // With 8-byte slots this starts at 262144 slots; doubling from 64 keeps larger tables whole
    // multiples of the page.
    if (bytes >= largePageBytes && bytes % largePageBytes == 0) {
        // Mapped memory comes filled with zeros: every slot empty.
        data_ = static_cast<Slot*>(allocateLargePages(bytes));
        if (!data_)
            throw std::bad_alloc();
        mapped_ = true;
    } else {
        data_ = new Slot[count]();
    }
}

NameIndex::Table::Slots::~Slots() {
    if (mapped_)
        freeLargePages(data_, size_ * sizeof(Slot));
    else
        delete[] data_;
}

void NameIndex::Table::Slots::swap(Slots& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    // The flag must travel with the pointer, since the destructor chooses by it how to free the
    // memory.
    std::swap(mapped_, other.mapped_);
}

}  // namespace zn
