// Decimal text to a 64-bit real, as std::from_chars reads it: "." as the decimal point whatever
// the locale, correctly rounded, and out of range when the value overflows or a nonzero value
// rounds to zero. Where the library lacks floating-point from_chars (the browser's libc++), the
// C library's strtod in the "C" locale stands in.
#pragma once

#include <string_view>

namespace zn {

// The text is digits with an optional sign (no plus), point and exponent, nothing else; false
// when its value is out of range, and then `value` is unchanged.
bool readDecimalReal(std::string_view text, double& value);

// The stand-in, built everywhere so a test can hold it against the library.
bool readDecimalRealFallback(std::string_view text, double& value);

}  // namespace zn
