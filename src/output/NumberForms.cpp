// Number forms of the text files, built with std::to_chars so the locale never enters.
#include "output/NumberForms.h"

#include <array>
#include <charconv>

namespace zn {

std::string formatInteger(std::int64_t value) {
    std::array<char, 24> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)ec;  // 24 characters hold every 64-bit integer
    return std::string(buffer.data(), end);
}

std::string formatReal(double value, int width, int decimals) {
    // The largest double has 309 integer digits; a sign, the point and the decimals fit as well.
    std::array<char, 400> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, decimals);
    if (ec != std::errc{}) {
        return std::string();
    }
    std::string text(buffer.data(), end);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

}  // namespace zn
