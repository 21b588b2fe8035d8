// What both font implementations (FreeType natively, the baked table in the page) share: sizes
// from the font's Windows metrics, and a glyph's ink as the runs that drawing walks.
#pragma once

namespace zn {

struct Glyph;

// Sizes beyond this are clamped: nothing the program draws comes near, and it bounds the caches.
constexpr int kMaxPpem = 1000;

// The font's Windows ascent and descent in font units.
struct FontMetrics {
    long unitsPerEm = 2048;
    long winAscent = 0;
    long winDescent = 0;

    int ascent(int ppem) const;
    int descent(int ppem) const;
    // The largest size whose rounded ascent plus descent fits the height.
    int ppemForHeight(int height) const;
};

// Fills the glyph's runs from its ink.
void fillRuns(Glyph& glyph);

}  // namespace zn
