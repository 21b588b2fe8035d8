// Size arithmetic from the Windows metrics, the runs of a glyph's ink, and the caches of sizes
// and byte glyphs that sit over either implementation.
#include "platform/FontCommon.h"

#include <algorithm>

#include "platform/Cp1252.h"
#include "platform/Fonts.h"

namespace zn {

namespace {

// Half-up rounding of value * ppem / unitsPerEm, all non-negative.
int scale(long value, int ppem, long unitsPerEm) {
    return static_cast<int>((2 * value * ppem + unitsPerEm) / (2 * unitsPerEm));
}

}  // namespace

int FontMetrics::ascent(int ppem) const {
    return scale(winAscent, ppem, unitsPerEm);
}

int FontMetrics::descent(int ppem) const {
    return scale(winDescent, ppem, unitsPerEm);
}

int FontMetrics::ppemForHeight(int height) const {
    long estimate = static_cast<long>(height) * unitsPerEm / (winAscent + winDescent);
    int ppem = static_cast<int>(std::clamp<long>(estimate + 1, 1, kMaxPpem));
    while (ppem > 1 && ascent(ppem) + descent(ppem) > height)
        --ppem;
    while (ppem < kMaxPpem && ascent(ppem + 1) + descent(ppem + 1) <= height)
        ++ppem;
    return ppem;
}

void fillRuns(Glyph& glyph) {
    glyph.runs.clear();
    for (int r = 0; r < glyph.rows; ++r) {
        const std::uint8_t* line = glyph.ink.data() + static_cast<std::size_t>(r) * glyph.width;
        for (int c = 0; c < glyph.width;) {
            if (!line[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < glyph.width && line[end])
                ++end;
            glyph.runs.push_back({r, c, end - c});
            c = end;
        }
    }
}

const Glyph& FontSize::fillByte(unsigned char b) {
    const Glyph& g = glyph(cp1252ToUnicode(b));
    byByte_[b] = &g;
    return g;
}

FontSize& Fonts::forPpem(int ppem) {
    ppem = std::clamp(ppem, 1, kMaxPpem);
    auto it = sizes_.find(ppem);
    if (it == sizes_.end())
        it = sizes_.emplace(ppem, std::make_unique<FontSize>(*face_, ppem)).first;
    return *it->second;
}

FontSize& Fonts::forHeight(int height) {
    auto it = byHeight_.find(height);
    if (it != byHeight_.end())
        return *it->second;
    // Each distinct height is remembered; a bound keeps odd callers from growing the table.
    if (byHeight_.size() > 256)
        byHeight_.clear();
    const int ppem =
        height > 0 ? metrics().ppemForHeight(height)
                   : static_cast<int>(std::clamp(-static_cast<long>(height), 1L, long{kMaxPpem}));
    FontSize& size = forPpem(ppem);
    byHeight_.emplace(height, &size);
    return size;
}

}  // namespace zn
