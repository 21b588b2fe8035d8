// The one font family of the program, rendered monochrome by FreeType at any pixel size, with
// the glyphs and advance widths cached per size. The page has no FreeType: there the same
// interface draws from a table of the two sizes the program uses, baked natively (platform/web).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FontCommon.h"

namespace zn {

// One rendered glyph: ink is 1, paper 0, rows of width bytes; the same ink as horizontal runs,
// which is what drawing walks.
struct Glyph {
    struct Run {
        int row;
        int col;
        int length;
    };
    int advance = 0;  // pixels the pen moves on
    int left = 0;     // first column, from the pen position
    int top = 0;      // first row, from the top of the character cell
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> ink;
    std::vector<Run> runs;
};

// The open font file; FreeType stays inside Fonts.cpp (the page's is the baked table).
class FontFace;

// The family at one size (pixels per em).
class FontSize {
  public:
    FontSize(FontFace& face, int ppem);
    ~FontSize();
    FontSize(const FontSize&) = delete;
    FontSize& operator=(const FontSize&) = delete;

    int ppem() const { return ppem_; }
    // The baseline's distance below the top of the cell: the font's Windows ascent, scaled.
    int ascent() const { return ascent_; }
    // Windows ascent plus descent, each scaled and rounded.
    int cellHeight() const { return cellHeight_; }

    const Glyph& glyph(char32_t code);
    // A Windows-1252 byte's glyph, through a table filled on first use.
    const Glyph& byte(unsigned char b) {
        const Glyph* g = byByte_[b];
        return g ? *g : fillByte(b);
    }

  private:
    const Glyph& fillByte(unsigned char b);

    FontFace& face_;
    int ppem_;
    int ascent_ = 0;
    int cellHeight_ = 0;
    void* size_ = nullptr;  // the FreeType size object of this ppem (the page: its baked size)
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::array<const Glyph*, 256> byByte_{};
};

class Fonts {
  public:
    // The pixel size of the window's control font (8 point at 96 pixels per inch).
    static constexpr int kControlPpem = 11;

    // Finds "Liberation Sans", else "DejaVu Sans"; throws std::runtime_error naming the packages
    // to install when neither is there.
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    const std::string& family() const;
    const std::string& file() const;
    const FontMetrics& metrics() const;

    // The size whose cell is height pixels tall (ascent plus descent at most height); a height of
    // 0 or below asks for -height pixels per em, as a negative font height does on Windows.
    FontSize& forHeight(int height);
    FontSize& forPpem(int ppem);

  private:
    std::unique_ptr<FontFace> face_;
    std::map<int, std::unique_ptr<FontSize>> sizes_;
    std::unordered_map<int, FontSize*> byHeight_;
};

}  // namespace zn
