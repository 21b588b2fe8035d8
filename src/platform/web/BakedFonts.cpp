// The font interface of the page, drawn from the baked table: the same sizes, placements and ink
// as the native FreeType code gives, unpacked on first use.
#include <cstdlib>

#include "platform/Cp1252.h"
#include "platform/Fonts.h"
#include "platform/web/FontTable.h"

namespace zn {

class FontFace {
  public:
    FontFace()
        : family_(fonttable::family),
          file_(fonttable::file),
          metrics_{fonttable::unitsPerEm, fonttable::winAscent, fonttable::winDescent} {}

    const std::string& family() const { return family_; }
    const std::string& file() const { return file_; }
    const FontMetrics& metrics() const { return metrics_; }

    // The baked size nearest to ppem: the program asks only for baked ones.
    const fonttable::SizeEntry& size(int ppem) const {
        const fonttable::SizeEntry* best = &fonttable::sizes[0];
        for (int k = 1; k < fonttable::sizeCount; ++k) {
            if (std::abs(fonttable::sizes[k].ppem - ppem) < std::abs(best->ppem - ppem))
                best = &fonttable::sizes[k];
        }
        return *best;
    }

  private:
    std::string family_;
    std::string file_;
    FontMetrics metrics_;
};

namespace {

const fonttable::SizeEntry& entryOf(void* size) {
    return *static_cast<const fonttable::SizeEntry*>(size);
}

// The entry of a code point: one of the 256 bytes' code points, else the missing glyph.
int entryIndex(char32_t code) {
    for (int b = 0; b < 256; ++b) {
        if (cp1252ToUnicode(static_cast<unsigned char>(b)) == code)
            return b;
    }
    return fonttable::kMissingGlyph;
}

Glyph unpack(const fonttable::GlyphEntry& e) {
    Glyph g;
    g.advance = e.advance;
    g.left = e.left;
    g.top = e.top;
    g.width = e.width;
    g.rows = e.rows;
    const std::size_t pixels = static_cast<std::size_t>(g.width) * g.rows;
    g.ink.resize(pixels);
    const std::uint8_t* bits = fonttable::ink + e.inkOffset;
    for (std::size_t i = 0; i < pixels; ++i)
        g.ink[i] = (bits[i / 8] >> (7 - i % 8)) & 1;
    fillRuns(g);
    return g;
}

}  // namespace

FontSize::FontSize(FontFace& face, int ppem)
    : face_(face),
      ppem_(ppem),
      ascent_(face.size(ppem).ascent),
      cellHeight_(face.size(ppem).cellHeight),
      size_(const_cast<fonttable::SizeEntry*>(&face.size(ppem))) {}

FontSize::~FontSize() = default;

const Glyph& FontSize::glyph(char32_t code) {
    auto it = glyphs_.find(code);
    if (it == glyphs_.end())
        it = glyphs_.emplace(code, unpack(entryOf(size_).glyphs[entryIndex(code)])).first;
    return it->second;
}

Fonts::Fonts() : face_(std::make_unique<FontFace>()) {}

Fonts::~Fonts() = default;

const std::string& Fonts::family() const {
    return face_->family();
}

const std::string& Fonts::file() const {
    return face_->file();
}

const FontMetrics& Fonts::metrics() const {
    return face_->metrics();
}

}  // namespace zn
