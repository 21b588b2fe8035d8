// Windows-1252, the byte encoding of every text of the program, and its conversion to Unicode
// for glyph lookup, window captions and data files (and back, for names given by a user).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zn {

// The code point of a Windows-1252 byte; the five bytes that code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for themselves.
char32_t cp1252ToUnicode(unsigned char byte);

std::string cp1252ToUtf8(std::string_view text);

// The Windows-1252 bytes of a UTF-8 text (a name typed on a command line), or nothing when the
// text is no well-formed UTF-8 or holds a character the code page lacks.
std::optional<std::string> utf8NameToCp1252(std::string_view text);

}  // namespace zn
