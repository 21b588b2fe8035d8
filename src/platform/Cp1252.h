// Windows-1252, the byte encoding of every text of the program, and its conversion to Unicode
// for glyph lookup and window captions.
#pragma once

#include <string>
#include <string_view>

namespace zn {

// The code point of a Windows-1252 byte; the five bytes that code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for themselves.
char32_t cp1252ToUnicode(unsigned char byte);

std::string cp1252ToUtf8(std::string_view text);

}  // namespace zn
