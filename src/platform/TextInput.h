// Typed text as a window system delivers it (UTF-8: SDL's text input, a browser's key names) turned
// into the Windows-1252 characters the handlers get.

#include <string>
#include <string_view>

namespace zn {

// Characters without a Windows-1252 byte, and malformed sequences, are dropped.
std::string utf8ToCp1252(std::string_view utf8);

}  // namespace zn
