// The conversion of a Python text to the readers' bytes, through the code page's own table.
#include "module/Texts.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/TextLines.h"
#include "platform/Cp1252.h"

namespace zn::python {

namespace {

// The length of the UTF-8 sequence that the byte leads (Python hands over well-formed UTF-8, a
// surrogate passed through aside, which is three bytes long too).
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    return lead < 0xF0 ? 3 : 4;
}

char32_t codePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    static constexpr unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = lead & leadBits[sequence.size()];
    for (std::size_t k = 1; k < sequence.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3Fu);
    return c;
}

// Why the line has no Windows-1252 form: its first character that the code page lacks.
[[noreturn]] void refuse(std::string_view line, std::size_t number) {
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
        const std::string_view sequence = line.substr(at, length);
        if (!utf8NameToCp1252(sequence)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint(sequence)));
            throw std::invalid_argument("line " + std::to_string(number) + ": the character " +
                                        code + " has no Windows-1252 byte");
        }
        at += length;
    }
    throw std::invalid_argument("line " + std::to_string(number) + " is no UTF-8 text");
}

}  // namespace

Text textOfUtf8(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    std::size_t number = 1;
    for (std::size_t at = 0; at <= utf8.size(); ++number) {
        std::size_t end = utf8.find('\n', at);
        if (end == std::string_view::npos)
            end = utf8.size();
        const std::string_view line = utf8.substr(at, end - at);
        const std::optional<std::string> converted = utf8NameToCp1252(line);
        if (!converted)
            refuse(line, number);
        bytes += *converted;
        if (end < utf8.size())
            bytes += '\n';
        at = end + 1;
    }
    return zn::textOfBytes(std::move(bytes));
}

}  // namespace zn::python
