// The $'...' quoting of names: printable ASCII and well-formed UTF-8 stay as they are; control
// characters (C0, DEL and the C1 range, which some terminals obey too) and stray bytes become
// escapes.
#include "platform/ShellQuote.h"

#include <cstdint>

namespace zn {

namespace {

// How many bytes of a well-formed, printable UTF-8 sequence start at `at`; 0 when the bytes there
// are no such sequence (a control character, an overlong or cut form, a surrogate).
std::size_t printableSequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[at + k]); };
    const std::uint8_t first = byte(0);
    if (first >= 0x20 && first < 0x7F)
        return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1Fu;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0Fu;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (byte(k) & 0x3Fu);
    }
    const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    const bool control = code >= 0x80 && code <= 0x9F;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < least || code > 0x10FFFF || control || surrogate)
        return 0;
    return length;
}

void appendEscape(std::string& out, std::uint8_t byte) {
    switch (byte) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        case 0x1B:
            out += "\\e";
            return;
        default:
            break;
    }
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

}  // namespace

std::string shellQuoted(std::string_view name) {
    bool plain = true;
    for (std::size_t at = 0; plain && at < name.size();) {
        const std::size_t length = printableSequence(name, at);
        plain = length != 0;
        at += length;
    }
    if (plain)
        return std::string(name);
    std::string out = "$'";
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = printableSequence(name, at);
        if (length == 0) {
            appendEscape(out, static_cast<std::uint8_t>(name[at]));
            ++at;
            continue;
        }
        if (name[at] == '\\' || name[at] == '\'')
            out += '\\';
        out.append(name.substr(at, length));
        at += length;
    }
    out += '\'';
    return out;
}

}  // namespace zn
