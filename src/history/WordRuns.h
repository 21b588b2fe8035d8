// Runs of 32-bit words that differ from a reference, packed into bytes: how the history keeps
// a checkpoint's state and pictures small, since most of them equal what came before.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zn::history {

// The bytes are a list of runs, each the number of words equal to the reference before it, and
// then either one word repeated or the words themselves. Pictures are mostly long stretches of
// one colour, states mostly values that changed alone.
std::vector<std::uint8_t> encodeRuns(std::span<const std::uint32_t> words,
                                     std::span<const std::uint32_t> reference);
// The same against a reference that is one word throughout (white, for a whole picture).
std::vector<std::uint8_t> encodeRuns(std::span<const std::uint32_t> words, std::uint32_t reference);

// Writes the differing words of the runs into words, which hold the reference. Runs that do not
// fit the words are cut at their end.
void applyRuns(std::span<const std::uint8_t> runs, std::span<std::uint32_t> words);

}  // namespace zn::history
