// Reading a description or schedule file into lines as the reader expects them: bytes kept as
// they are (Windows-1252 or ASCII), line ends removed, long lines cut.
#pragma once

#include <string>
#include <vector>

namespace zn {

// Splits at "\n", dropping a "\r" before it; a last line without a line end counts, an empty
// text after the last line end does not. Each line is cut to the reader's line length.
std::vector<std::string> splitLines(const std::string& bytes);

// Throws IoError naming the file and the reason when it cannot be read.
std::vector<std::string> readLines(const std::string& path);

}  // namespace zn
