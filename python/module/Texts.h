// Descriptions and schedules handed in from Python: a str becomes the Windows-1252 bytes that the
// readers take, line by line, so that a character the code page lacks is reported with its line.
#pragma once

#include <string_view>

#include "model/Text.h"

namespace zn::python {

// The lines of a UTF-8 text as Windows-1252 bytes ("\r\n" and "\n" end a line). Throws
// std::invalid_argument naming the line (from 1) and the first character without a byte.
Text textOfUtf8(std::string_view utf8);

}  // namespace zn::python
