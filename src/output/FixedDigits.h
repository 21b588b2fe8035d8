// A real in fixed-point with a given number of decimals, as std::to_chars writes it: exact digits
// correctly rounded, "." as the decimal point whatever the locale, "inf" and "nan" with their
// sign. Where the library lacks floating-point to_chars (the browser's libc++), the C library's
// snprintf in the "C" locale stands in.
#pragma once

#include <optional>
#include <string>

namespace zn {

// None when the text would be longer than `room` characters.
std::optional<std::string> fixedDigits(double value, int decimals, std::size_t room);

// The stand-in, built everywhere so a test can hold it against the library.
std::optional<std::string> fixedDigitsFallback(double value, int decimals, std::size_t room);

}  // namespace zn
