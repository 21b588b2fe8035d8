// Typed text as SDL delivers it (UTF-8) turned into the Windows-1252 characters the handlers get.
#pragma once

#include <string>
#include <string_view>

namespace zn {

// Characters without a Windows-1252 byte, and malformed sequences, are dropped.
std::string utf8ToCp1252(std::string_view utf8);

}  // namespace zn
