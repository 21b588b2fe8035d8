// A cell's name as its record hands it out: at most four bytes (Windows-1252, any byte), read as
// a string_view and compared byte for byte, case included.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace zn {

class CellName {
  public:
    static constexpr std::size_t capacity = 4;

    CellName() = default;
    // The first four bytes of the text; any after them are cut.
    explicit CellName(std::string_view text) { assign(text); }
    void assign(std::string_view text) {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), capacity));
        std::fill(std::begin(bytes_), std::end(bytes_), '\0');
        std::copy_n(text.data(), size_, bytes_);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* data() const { return bytes_; }
    std::string_view view() const { return {bytes_, size_}; }
    // Converts where a text is wanted, like the std::string it stands in for.
    operator std::string_view() const { return view(); }
    operator std::string() const { return str(); }
    std::string str() const { return std::string(view()); }

    friend bool operator==(const CellName& a, const CellName& b) { return a.view() == b.view(); }
    friend bool operator==(const CellName& a, std::string_view b) { return a.view() == b; }
    friend std::string operator+(const std::string& a, const CellName& b) { return a + b.str(); }
    friend std::string operator+(const CellName& a, const std::string& b) { return a.str() + b; }
    friend std::ostream& operator<<(std::ostream& out, const CellName& name) {
        return out << name.view();
    }

  private:
    char bytes_[capacity] = {};
    std::uint8_t size_ = 0;
};

}  // namespace zn
