// The packing of differing words: counts as 7-bit groups (LEB128), words as four bytes.
#include "history/WordRuns.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace zn::history {

namespace {

// From this many equal words on, a repeat takes fewer bytes than the words themselves.
constexpr std::size_t repeatFrom = 3;

void putCount(std::vector<std::uint8_t>& out, std::size_t n) {
    while (n >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(n));
}

void putWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
    for (int b = 0; b < 4; ++b)
        out.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
}

// A count as written by putCount; a count that runs past the end, or beyond what a size holds,
// ends the runs.
bool takeCount(std::span<const std::uint8_t> in, std::size_t& at, std::size_t& n) {
    std::uint64_t value = 0;
    for (int shift = 0; at < in.size() && shift < 63; shift += 7) {
        const std::uint8_t byte = in[at++];
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            n = static_cast<std::size_t>(std::min<std::uint64_t>(value, SIZE_MAX));
            return true;
        }
    }
    return false;
}

std::uint32_t takeWord(std::span<const std::uint8_t> in, std::size_t at) {
    std::uint32_t word = 0;
    for (int b = 0; b < 4; ++b)
        word |= static_cast<std::uint32_t>(in[at + b]) << (8 * b);
    return word;
}

// The length of the run of one word from k on.
std::size_t sameFrom(std::span<const std::uint32_t> words, std::size_t k, std::size_t end) {
    std::size_t j = k + 1;
    while (j < end && words[j] == words[k])
        ++j;
    return j - k;
}

template <typename Reference>
std::vector<std::uint8_t> encode(std::span<const std::uint32_t> words, Reference reference) {
    std::vector<std::uint8_t> out;
    const std::size_t n = words.size();
    std::size_t k = 0;
    while (k < n) {
        const std::size_t equalFrom = k;
        while (k < n && words[k] == reference(k))
            ++k;
        if (k == n)
            break;
        // The stretch of differing words from k, and within it a repeat or a stretch of words
        // up to the next repeat.
        std::size_t end = k;
        while (end < n && words[end] != reference(end))
            ++end;
        putCount(out, k - equalFrom);
        const std::size_t same = sameFrom(words, k, end);
        if (same >= repeatFrom) {
            putCount(out, same << 1 | 1);
            putWord(out, words[k]);
            k += same;
            continue;
        }
        std::size_t literalEnd = k + same;
        while (literalEnd < end && sameFrom(words, literalEnd, end) < repeatFrom)
            literalEnd += sameFrom(words, literalEnd, end);
        putCount(out, (literalEnd - k) << 1);
        for (; k < literalEnd; ++k)
            putWord(out, words[k]);
    }
    out.shrink_to_fit();
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeRuns(std::span<const std::uint32_t> words,
                                     std::span<const std::uint32_t> reference) {
    return encode(words, [reference](std::size_t k) { return reference[k]; });
}

std::vector<std::uint8_t> encodeRuns(std::span<const std::uint32_t> words,
                                     std::uint32_t reference) {
    return encode(words, [reference](std::size_t) { return reference; });
}

void applyRuns(std::span<const std::uint8_t> runs, std::span<std::uint32_t> words) {
    std::size_t at = 0;
    std::size_t k = 0;
    std::size_t skip = 0;
    std::size_t header = 0;
    while (at < runs.size() && takeCount(runs, at, skip) && takeCount(runs, at, header)) {
        if (skip > words.size() - k)
            return;
        k += skip;
        const std::size_t count = std::min(header >> 1, words.size() - k);
        if ((header & 1) != 0) {
            if (runs.size() - at < 4)
                return;
            std::fill_n(words.begin() + static_cast<std::ptrdiff_t>(k), count, takeWord(runs, at));
            at += 4;
        } else {
            const std::size_t stored = std::min(header >> 1, (runs.size() - at) / 4);
            for (std::size_t j = 0; j < std::min(count, stored); ++j)
                words[k + j] = takeWord(runs, at + 4 * j);
            at += 4 * stored;
            if (stored < header >> 1)
                return;
        }
        k += count;
    }
}

}  // namespace zn::history
