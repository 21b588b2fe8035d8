// The word readers: they take one word or number off the front of a line, which they change in
// place. Words are separated by spaces only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zn {

// The next word; the line keeps at most 99 characters of what followed the word's space.
std::string nextWord(std::string& line);

// The next word as a 32-bit integer, or -1 when the line holds no further word. A word that is
// no integer, or does not fit 32 bits, sets `error` and gives 0. The space after the word stays.
std::int32_t nextInteger(std::string& line, bool& error);

// The next word as a real ("." is the decimal point), or -1.0 when the line holds no further
// word. A word that is no real sets `error` and gives 0.0. The space after the word stays.
double nextReal(std::string& line, bool& error);

// The same on a view of the line, which they move past what they take, cut as above, instead of
// changing the line itself: a reader of many lines copies none of them.
std::string_view nextWord(std::string_view& line);
std::int32_t nextInteger(std::string_view& line, bool& error);
double nextReal(std::string_view& line, bool& error);

}  // namespace zn
