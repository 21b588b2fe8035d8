// The window's client area as a persistent off-screen image, with the pen, brush and font the
// drawing code sets and the drawing operations it calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ChangedArea.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

namespace zn {

class Fonts;
class FontSize;
struct Glyph;

enum TPenStyle { psSolid, psDot };
enum TBrushStyle { bsSolid, bsClear, bsBDiagonal };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// Height is the character cell height in pixels (ascent plus descent).
struct TFont {
    int Height = 13;
    TColor Color = clBlack;
};

class Canvas {
  public:
    Canvas(Fonts& fonts, int width, int height);

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Boxes have exclusive right and bottom bounds; the outline takes the pen, the inside the
    // brush.
    void Ellipse(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    // A line draws its start point and not its end point, and leaves the pen at its end point.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Top-left corner at (x, y); with a solid brush each character cell is painted in the brush
    // colour first. Text is Windows-1252 bytes.
    void TextOut(int x, int y, std::string_view text);
    int TextWidth(std::string_view text) const;
    // clInvalid outside the client area.
    TColor Pixels(int x, int y) const;

    // Platform side: size, clipping, unclipped fills for erasing and controls, presentation.
    int width() const { return width_; }
    int height() const { return height_; }
    // Keeps the pixels that still fit; new area is white.
    void resize(int width, int height);
    // Drawing never touches these rectangles (the visible controls).
    void setExcluded(std::vector<Rect> rects);
    // During a paint, drawing is limited to the region being painted as well.
    void setPaintClip(std::optional<Rect> clip);
    // Fills a box inside the client area, ignoring the exclusions and the paint clip.
    void fillRect(const Rect& box, TColor colour);
    // Writes text in the given font size (pixels per em) and colour, clipped to the box only;
    // used for control captions.
    void drawCaption(const Rect& box, std::string_view text, int ppem, TColor colour);
    // The boxes that hold everything changed since the last call, and resets them.
    std::vector<Rect> takeChanged();
    // Rows of width() pixels as 0x00RRGGBB words (the XRGB8888 of a window surface).
    const std::uint32_t* data() const { return pixels_.data(); }

  private:
    // Per row of an ellipse: its first shape pixel and its first interior pixel, counted from
    // the left edge of its box (the interior is empty when it reaches the middle).
    struct EllipseRow {
        int lo;
        int inner;
    };
    const std::vector<EllipseRow>& ellipseRows(int w, int h);
    FontSize& face() const;
    bool clean(const Rect& box) const;
    bool visible(int x, int y) const;
    void mark(const Rect& box);
    void span(int y, long long x0, long long x1, std::uint32_t word, bool checked);
    void brushSpan(int y, long long x0, long long x1, bool checked);
    void drawGlyph(const Glyph& g, long long x, int y, std::uint32_t word, const Rect& limit);
    Rect textReach(int x, int y, std::string_view text) const;
    // Whether writing the text would change pixels, where that can be told without writing.
    enum class TextCheck { unchanged, changed, unknown };
    TextCheck checkText(int x, int y, std::string_view text) const;
    Rect cellsBox(int x, int y, int cell, std::string_view text) const;
    bool glyphsShow(int y) const;
    void writeText(int x, int y, std::string_view text);

    Fonts& fonts_;
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    std::vector<Rect> excluded_;
    std::optional<Rect> paintClip_;
    ChangedArea changed_;
    std::vector<std::uint32_t> before_;  // the pixels under the text being written
    int penX_ = 0;
    int penY_ = 0;
    int dotPhase_ = 0;
    Rect clip_;  // the client area, within the paint clip while there is one
    std::unordered_map<std::uint64_t, std::vector<EllipseRow>> ellipses_;
    mutable FontSize* face_ = nullptr;
    mutable int faceHeight_ = 0;
};

}  // namespace zn
