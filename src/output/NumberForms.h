// The number forms of the text files: plain integers and fixed-point reals with a field width and
// a number of decimals, always with "." as the decimal point whatever the locale.
#pragma once

#include <cstdint>
#include <string>

namespace zn {

// Decimal digits with a leading "-" when negative, no field width.
std::string formatInteger(std::int64_t value);

// Fixed-point with exactly `decimals` digits after the ".", rounded to the nearest (halfway away
// from zero), right-aligned in a field of `width` characters (padded with leading spaces only
// when shorter). An infinite value is "INF" or "-INF" and NaN is "NAN", never padded: no value
// in the text files carries spaces of its own.
std::string formatReal(double value, int width, int decimals);

}  // namespace zn
