// Reading a description or schedule file into a text as the readers expect it: bytes kept as
// they are (Windows-1252 or ASCII), each line ended by a line feed.
#pragma once

#include <string>

#include "model/Text.h"

namespace zn {

// Lines end at "\n", a "\r" before it dropped; a last line without a line end counts, an empty
// text after the last line end does not. Works in place: the text holds the same buffer.
Text textOfBytes(std::string bytes);

// Throws IoError naming the file and the reason when it cannot be read, and std::bad_alloc when
// it would not fit in memory.
Text readText(const std::string& path);

}  // namespace zn
