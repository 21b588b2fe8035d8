// UTF-8 decoding and the reverse of the Windows-1252 table.
#include "platform/TextInput.h"

#include <optional>

#include "platform/Cp1252.h"

namespace zn {

namespace {

// Tries the bytes in ascending order, so the lowest one wins if two map to the same code point.
std::optional<char> byteOf(char32_t cp) {
    for (int b = 0; b < 256; ++b) {
        if (cp1252ToUnicode(static_cast<unsigned char>(b)) == cp)
            return static_cast<char>(b);
    }
    return std::nullopt;
}

}  // namespace

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // 0xF8 and above.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > utf8.size()) {
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: for E2 82 AC the mask is 0x0F, leaving 2, and the loop
        // builds 0x20AC.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // A malformed sequence skips only its lead, so E2 41 42 still yields "AB".
        i += valid ? length : 1;
        if (!valid)
            continue;
        if (const auto b = byteOf(cp))
            out.push_back(*b);
    }
    return out;
}

}  // namespace zn
