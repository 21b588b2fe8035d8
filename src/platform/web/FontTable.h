// The glyphs of the two sizes the program draws with, baked from the native font code by
// tools/bake-fonts into FontTable.cpp, so that the page draws the same pixels without FreeType.
#pragma once

#include <cstdint>

namespace zn::fonttable {

// One glyph: its placement as the native font code gives it and where its ink starts in `ink`
// (rows of `width` bits, row after row, the first pixel in the highest bit of a byte; each glyph
// starts on a byte).
struct GlyphEntry {
    std::int16_t advance;
    std::int16_t left;
    std::int16_t top;
    std::int16_t width;
    std::int16_t rows;
    std::uint32_t inkOffset;
};

// Per size, 257 glyphs: the 256 Windows-1252 bytes, then the glyph of a character the font lacks.
struct SizeEntry {
    int ppem;
    int ascent;
    int cellHeight;
    const GlyphEntry* glyphs;
};

constexpr int kMissingGlyph = 256;

extern const char family[];
extern const char file[];
extern const long unitsPerEm;
extern const long winAscent;
extern const long winDescent;
extern const int sizeCount;
extern const SizeEntry sizes[];
extern const std::uint8_t ink[];

}  // namespace zn::fonttable
