// Decimal text to a 64-bit real, as std::from_chars reads it: "." as the decimal point whatever
// the locale, correctly rounded, and out of range when the value overflows or a nonzero value
// rounds to zero; and a real to the shortest text that reads back as it. Where the library lacks
// floating-point from_chars and to_chars (the browser's libc++), the C library's strtod and
// printf in the "C" locale stand in.
#pragma once

#include <string>
#include <string_view>

namespace zn {

// The text is digits with an optional sign (no plus), point and exponent, nothing else; false
// when its value is out of range, and then `value` is unchanged.
bool readDecimalReal(std::string_view text, double& value);

// The stand-in, built everywhere so a test can hold it against the library.
bool readDecimalRealFallback(std::string_view text, double& value);

// The fewest significant digits that read back as the finite value, bit for bit, as
// std::to_chars writes them ("0.985", "-0", "1e+300"); the stand-in may choose the other of the
// fixed and the exponent form, with the same digits.
std::string writeDecimalReal(double value);
std::string writeDecimalRealFallback(double value);

}  // namespace zn
