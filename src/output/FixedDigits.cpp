// The library's to_chars where it has it, else snprintf in the "C" locale.
#include "output/FixedDigits.h"

#include <locale.h>
#include <charconv>
#include <cstdio>
#include <vector>

namespace zn {

// Writes a real as fixed-point text or gives nothing when it exceeds room, through to_chars where
// the library announces it and otherwise through snprintf with the calling thread switched to the
// "C" locale for the one call.
std::optional<std::string> fixedDigitsFallback(double value, int decimals, std::size_t room) {
    std::vector<char> buffer(room + 1);
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = c ? uselocale(c) : static_cast<locale_t>(nullptr);
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    if (c) {
        uselocale(previous);
        freelocale(c);
    }
    // snprintf returns the full length even when it cuts the text: 1234.5 with two decimals needs
    // 7, so a room of 6 gives nothing.
    if (length < 0 || static_cast<std::size_t>(length) > room)
        return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::optional<std::string> fixedDigits(double value, int decimals, std::size_t room) {
#if defined(__cpp_lib_to_chars)
    std::vector<char> buffer(room);
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc{})
        return std::nullopt;
    return std::string(buffer.data(), end);
#else
    return fixedDigitsFallback(value, decimals, room);
#endif
}

}  // namespace zn
