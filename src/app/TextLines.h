// Reading a description or schedule file into a text as the readers expect it: bytes kept as
// they are (Windows-1252 or ASCII), each line ended by a line feed.
#pragma once

#include <stdexcept>
#include <string>

#include "model/Text.h"

namespace zn {

// What a text is read for: a description makes a network, whose size bounds the reading too.
enum class TextKind { schedule, description };

// A text that cannot fit in memory (with the network it makes), or that is no text of lines:
// the reason says which, with what it would need and what is available.
class InputTooLarge : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// No line of a description or schedule comes near this; a file with a longer one is none.
inline constexpr std::size_t longestLine = 1 << 20;

// Lines end at "\n", a "\r" before it dropped; a last line without a line end counts, an empty
// text after the last line end does not. Works in place: the text holds the same buffer.
Text textOfBytes(std::string bytes);

// Throws IoError naming the file and the reason when it cannot be read, InputTooLarge as soon as
// what has come in shows that the text (a description: with its network) cannot fit in the
// memory available, or that a line runs past longestLine, and std::bad_alloc when memory runs
// out all the same. A signal ends a read, and a wait for a writer, with Interrupted.
Text readText(const std::string& path, TextKind kind = TextKind::schedule);

}  // namespace zn
