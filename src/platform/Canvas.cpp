// The off-screen image behind the window: pen, brush and font drawing, clipped to the client
// area outside the visible controls and to the paint region.
#include "platform/Canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/Fonts.h"

namespace zn {

namespace {

constexpr std::uint32_t kWhiteWord = 0xFFFFFF;
// Ellipse boxes up to this size keep their row table; larger ones are worked out row by row.
constexpr long long kCachedEllipse = 1024;

// TColor is 0x00BBGGRR, the image holds 0x00RRGGBB.
std::uint32_t toWord(TColor c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
TColor fromWord(std::uint32_t w) {
    return toWord(w);
}

// Most spans are a few pixels long: a plain loop beats the set-up of a library fill.
inline void fillWords(std::uint32_t* p, long long n, std::uint32_t word) {
    for (long long i = 0; i < n; ++i)
        p[i] = word;
}

// The largest X >= 0 with X^2 B^2 <= A^2 (B^2 - Y^2), for 0 <= Y <= B; any X when B is 0.
long long maxAcross(long long a, long long b, long long y) {
    if (b == 0)
        return a;
    const double root =
        std::sqrt(static_cast<double>(b - y) * static_cast<double>(b + y));  // no 64-bit overflow
    const double exact = static_cast<double>(a) * root / static_cast<double>(b);
    long long x = static_cast<long long>(exact);
    // Below 2^15 the products are exact in 64 bits: settle the rounding of the square root.
    if (a < (1 << 15) && b < (1 << 15)) {
        const long long rhs = a * a * (b * b - y * y);
        while (x > 0 && x * x * b * b > rhs)
            --x;
        while ((x + 1) * (x + 1) * b * b <= rhs)
            ++x;
    }
    return x;
}

// The first pixel of row j of the ellipse in a w x h box. In doubled units about the centre
// (A = w - 1, B = h - 1 the axes through the outer pixel centres), a pixel belongs to the shape
// when the ellipse reaches within half a pixel of its centre horizontally or vertically: the
// pixels a midpoint rasteriser picks, the same in all four quadrants.
long long ellipseRowLo(long long w, long long h, long long j) {
    const long long a = w - 1;
    const long long b = h - 1;
    const long long y = std::llabs(2 * j - b);
    long long across = maxAcross(a, b, y) + 1;                         // within half a pixel across
    across = std::max(across, maxAcross(a, b, std::max(y - 1, 0LL)));  // or half a pixel up/down
    across = std::min(across, a);
    if ((a - across) % 2 != 0)
        --across;  // the doubled offsets of pixel centres share A's parity
    return (a - across) / 2;
}

// The first interior pixel of row j: a shape pixel is outline when one of its four neighbours
// lies outside the shape, and rows beyond the box count as empty.
long long ellipseRowInner(long long w, long long h, long long j) {
    auto lo = [&](long long k) -> long long { return k < 0 || k >= h ? w : ellipseRowLo(w, h, k); };
    return std::max({lo(j - 1), lo(j + 1), lo(j) + 1});
}

// Calls visit(glyph, gx, gy) for each glyph that writeText draws of the text at (x, y), with
// the glyph's top left: those that reach into the clip (drawGlyph passes over the others).
// visit returns false to end the walk.
template <typename Visit>
void forDrawnGlyphs(FontSize& size, const Rect& clip, int x, int y, std::string_view text,
                    Visit visit) {
    long long cx = x;
    for (char ch : text) {
        if (cx > static_cast<long long>(clip.right) + 64)
            return;
        const Glyph& g = size.byte(static_cast<unsigned char>(ch));
        const long long gx = cx + g.left;
        const long long gy = static_cast<long long>(y) + g.top;
        const bool drawn = cx + g.advance > clip.left - 64 && g.width > 0 && g.rows > 0 &&
                           gx < clip.right && gx + g.width > clip.left && gy < clip.bottom &&
                           gy + g.rows > clip.top;
        cx += g.advance;
        if (drawn && !visit(g, gx, gy))
            return;
    }
}

}  // namespace

Canvas::Canvas(Fonts& fonts, int width, int height)
    : fonts_(fonts),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, kWhiteWord),
      clip_{0, 0, width_, height_} {
    changed_.add(clip_);
}

FontSize& Canvas::face() const {
    if (!face_ || faceHeight_ != Font.Height) {
        face_ = &fonts_.forHeight(Font.Height);
        faceHeight_ = Font.Height;
    }
    return *face_;
}

bool Canvas::clean(const Rect& box) const {
    if (box.left < clip_.left || box.top < clip_.top || box.right > clip_.right ||
        box.bottom > clip_.bottom) {
        return false;
    }
    for (const Rect& e : excluded_) {
        if (!e.intersected(box).empty())
            return false;
    }
    return true;
}

bool Canvas::visible(int x, int y) const {
    if (!clip_.contains(x, y))
        return false;
    for (const Rect& e : excluded_) {
        if (e.contains(x, y))
            return false;
    }
    return true;
}

void Canvas::mark(const Rect& box) {
    Rect r = box.intersected(clip_);
    if (r.empty())
        return;
    for (const Rect& e : excluded_) {
        if (e.intersected(r) == r)
            return;
    }
    changed_.add(r);
}

void Canvas::span(int y, long long x0, long long x1, std::uint32_t word, bool checked) {
    if (checked) {
        if (y < clip_.top || y >= clip_.bottom)
            return;
        x0 = std::max<long long>(x0, clip_.left);
        x1 = std::min<long long>(x1, clip_.right);
    }
    if (x0 >= x1)
        return;
    std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
    if (!checked) {
        fillWords(row + x0, x1 - x0, word);
        return;
    }
    for (long long x = x0; x < x1; ++x) {
        if (visible(static_cast<int>(x), y))
            row[x] = word;
    }
}

void Canvas::brushSpan(int y, long long x0, long long x1, bool checked) {
    switch (Brush.Style) {
        case bsSolid:
            span(y, x0, x1, toWord(Brush.Color), checked);
            break;
        case bsClear:
            break;
        case bsBDiagonal: {
            if (checked) {
                if (y < clip_.top || y >= clip_.bottom)
                    return;
                x0 = std::max<long long>(x0, clip_.left);
                x1 = std::min<long long>(x1, clip_.right);
            }
            // Hatch pixels lie where x + y is a multiple of 8 (x, y >= 0 inside the canvas).
            const long long first = x0 + ((8 - (x0 + y) % 8) % 8);
            const std::uint32_t word = toWord(Brush.Color);
            std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
            for (long long x = first; x < x1; x += 8) {
                if (!checked || visible(static_cast<int>(x), y))
                    row[x] = word;
            }
            break;
        }
    }
}

const std::vector<Canvas::EllipseRow>& Canvas::ellipseRows(int w, int h) {
    const std::uint64_t key = (static_cast<std::uint64_t>(w) << 32) | static_cast<std::uint32_t>(h);
    auto it = ellipses_.find(key);
    if (it != ellipses_.end())
        return it->second;
    // Only a handful of sizes are drawn; a runaway caller just starts the table afresh.
    if (ellipses_.size() > 64)
        ellipses_.clear();
    std::vector<EllipseRow> rows(static_cast<std::size_t>(h));
    for (int j = 0; j < h; ++j) {
        rows[j] = {static_cast<int>(ellipseRowLo(w, h, j)),
                   static_cast<int>(ellipseRowInner(w, h, j))};
    }
    return ellipses_.emplace(key, std::move(rows)).first->second;
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const long long w = static_cast<long long>(x2) - x1;
    const long long h = static_cast<long long>(y2) - y1;
    const Rect box{x1, y1, x2, y2};
    if (w == 0 || h == 0 || box.intersected(clip_).empty())
        return;
    const std::uint32_t pen = toWord(Pen.Color);
    if (w <= kCachedEllipse && h <= kCachedEllipse && clean(box)) {
        // The common case: a small shape clear of every control, row tables from the cache.
        const auto& rows = ellipseRows(static_cast<int>(w), static_cast<int>(h));
        const std::uint32_t brush = toWord(Brush.Color);
        std::uint32_t* line = pixels_.data() + static_cast<std::size_t>(y1) * width_ + x1;
        for (int j = 0; j < h; ++j, line += width_) {
            const int lo = rows[j].lo;
            const int inner = rows[j].inner;
            if (2 * inner >= w) {
                fillWords(line + lo, w - 2 * lo, pen);
                continue;
            }
            fillWords(line + lo, inner - lo, pen);
            fillWords(line + w - inner, inner - lo, pen);
            if (Brush.Style == bsSolid) {
                fillWords(line + inner, w - 2 * inner, brush);
            } else if (Brush.Style == bsBDiagonal) {
                brushSpan(y1 + j, x1 + inner, x2 - inner, false);
            }
        }
    } else {
        const long long jFirst = std::max<long long>(0, static_cast<long long>(clip_.top) - y1);
        const long long jEnd = std::min<long long>(h, static_cast<long long>(clip_.bottom) - y1);
        for (long long j = jFirst; j < jEnd; ++j) {
            const int y = static_cast<int>(y1 + j);
            const long long lo = ellipseRowLo(w, h, j);
            const long long inner = ellipseRowInner(w, h, j);
            const long long left = x1 + lo;
            const long long right = x2 - lo;  // exclusive
            if (2 * inner >= w) {
                span(y, left, right, pen, true);
            } else {
                span(y, left, x1 + inner, pen, true);
                brushSpan(y, x1 + inner, x2 - inner, true);
                span(y, x2 - inner, right, pen, true);
            }
        }
    }
    mark(box);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const Rect box{x1, y1, x2, y2};
    if (box.empty() || box.intersected(clip_).empty())
        return;
    const bool checked = !clean(box);
    const std::uint32_t pen = toWord(Pen.Color);
    const int yFirst = std::max(y1, clip_.top);
    const int yEnd = std::min(y2, clip_.bottom);
    for (int y = yFirst; y < yEnd; ++y) {
        if (y == y1 || y == y2 - 1 || static_cast<long long>(x2) - x1 <= 2) {
            span(y, x1, x2, pen, checked);
        } else {
            span(y, x1, x1 + 1LL, pen, checked);
            brushSpan(y, x1 + 1LL, x2 - 1LL, checked);
            span(y, x2 - 1LL, x2, pen, checked);
        }
    }
    mark(box);
}

void Canvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
    dotPhase_ = 0;
}

void Canvas::LineTo(int x, int y) {
    const long long x0 = penX_;
    const long long y0 = penY_;
    penX_ = x;
    penY_ = y;
    const bool dotted = Pen.Style == psDot;
    // A dotted pattern runs on over consecutive dotted lines and starts afresh after a solid one.
    if (!dotted)
        dotPhase_ = 0;
    const long long dx = x - x0;
    const long long dy = y - y0;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0)
        return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const long long startPhase = dotPhase_;
    if (dotted)
        dotPhase_ = static_cast<int>((startPhase + n) % 6);

    // Point t (0 <= t < n) lies t steps along the major axis and round(t * minor / n) across.
    auto across = [&](long long t) {
        const std::uint64_t q = static_cast<std::uint64_t>(t) * static_cast<std::uint64_t>(minor);
        const std::uint64_t un = static_cast<std::uint64_t>(n);
        return static_cast<long long>(q / un + (2 * (q % un) >= un ? 1 : 0));
    };
    auto pointX = [&](long long t, long long m) { return x0 + sx * (xMajor ? t : m); };
    auto pointY = [&](long long t, long long m) { return y0 + sy * (xMajor ? m : t); };

    const long long lastM = across(n - 1);
    const long long lx = pointX(n - 1, lastM);
    const long long ly = pointY(n - 1, lastM);
    const long long bl = std::min(x0, lx), bt = std::min(y0, ly);
    const long long br = std::max(x0, lx) + 1, bb = std::max(y0, ly) + 1;
    const Rect clipBox = clip_;
    if (br <= clipBox.left || bl >= clipBox.right || bb <= clipBox.top || bt >= clipBox.bottom) {
        return;
    }
    const Rect box{static_cast<int>(std::max<long long>(bl, clipBox.left)),
                   static_cast<int>(std::max<long long>(bt, clipBox.top)),
                   static_cast<int>(std::min<long long>(br, clipBox.right)),
                   static_cast<int>(std::min<long long>(bb, clipBox.bottom))};
    const bool checked = !(bl >= clipBox.left && bt >= clipBox.top && br <= clipBox.right &&
                           bb <= clipBox.bottom && clean(box));

    // Only the steps whose major coordinate falls inside the clip are walked.
    const long long c0 = xMajor ? x0 : y0;
    const int s = xMajor ? sx : sy;
    const long long lo = xMajor ? clipBox.left : clipBox.top;
    const long long hi = xMajor ? clipBox.right : clipBox.bottom;
    long long tFirst = s > 0 ? lo - c0 : c0 - hi + 1;
    long long tEnd = s > 0 ? hi - c0 : c0 - lo + 1;
    tFirst = std::max(tFirst, 0LL);
    tEnd = std::min(tEnd, n);

    const std::uint32_t pen = toWord(Pen.Color);
    const bool gapsPainted = dotted && Brush.Style == bsSolid;
    const std::uint32_t gap = toWord(Brush.Color);
    long long m = across(tFirst);
    // The remainder of 2 t minor + n modulo 2 n decides when the minor coordinate steps.
    long long rem = static_cast<long long>(
        (2 * ((static_cast<std::uint64_t>(tFirst) * static_cast<std::uint64_t>(minor)) %
              static_cast<std::uint64_t>(n)) +
         static_cast<std::uint64_t>(n)) %
        (2 * static_cast<std::uint64_t>(n)));
    long long phase = (startPhase + tFirst) % 6;
    for (long long t = tFirst; t < tEnd; ++t) {
        const long long px = pointX(t, m);
        const long long py = pointY(t, m);
        const bool on = !dotted || phase < 3;
        if ((on || gapsPainted) &&
            (!checked || (py >= clipBox.top && py < clipBox.bottom &&
                          visible(static_cast<int>(px), static_cast<int>(py))))) {
            pixels_[static_cast<std::size_t>(py) * width_ + px] = on ? pen : gap;
        }
        rem += 2 * minor;
        if (rem >= 2 * n) {
            rem -= 2 * n;
            ++m;
        }
        if (++phase == 6)
            phase = 0;
    }
    mark(box);
}

void Canvas::drawGlyph(const Glyph& g, long long x, int y, std::uint32_t word, const Rect& limit) {
    if (g.width == 0 || g.rows == 0)
        return;
    const long long gx = x + g.left;
    const long long gy = static_cast<long long>(y) + g.top;
    if (gx >= limit.right || gx + g.width <= limit.left || gy >= limit.bottom ||
        gy + g.rows <= limit.top) {
        return;
    }
    const Rect box{static_cast<int>(gx), static_cast<int>(gy), static_cast<int>(gx + g.width),
                   static_cast<int>(gy + g.rows)};
    // Captions pass their own limit and ignore the exclusions; the canvas font passes clip_.
    const bool own = &limit == &clip_;
    const bool checked = own ? !clean(box) : !(box.intersected(limit) == box);
    if (!checked) {
        std::uint32_t* origin =
            pixels_.data() + static_cast<std::size_t>(box.top) * width_ + box.left;
        for (const Glyph::Run& run : g.runs) {
            fillWords(origin + static_cast<std::size_t>(run.row) * width_ + run.col, run.length,
                      word);
        }
    } else {
        for (const Glyph::Run& run : g.runs) {
            const int py = box.top + run.row;
            for (int c = 0; c < run.length; ++c) {
                const int px = box.left + run.col + c;
                if (own ? visible(px, py) : limit.contains(px, py)) {
                    pixels_[static_cast<std::size_t>(py) * width_ + px] = word;
                }
            }
        }
    }
    // TextOut marks its whole text at once, and only where it changed pixels.
    if (!own)
        changed_.add(box.intersected(limit));
}

// Names and numbers are mostly written again over the same text: the text counts as a change
// only where it changed the pixels, so an unchanged name costs the presentation nothing.
void Canvas::TextOut(int x, int y, std::string_view text) {
    const TextCheck check = checkText(x, y, text);
    if (check == TextCheck::unchanged)
        return;
    const Rect reach = textReach(x, y, text).intersected(clip_);
    if (check == TextCheck::changed) {
        writeText(x, y, text);
        mark(reach);
        return;
    }
    // Sized once and copied row by row: a name is written once a cycle for every cell.
    const auto width = static_cast<std::size_t>(reach.width());
    before_.resize(width * static_cast<std::size_t>(reach.height()));
    std::uint32_t* saved = before_.data();
    for (int row = reach.top; row < reach.bottom; ++row, saved += width) {
        std::copy_n(pixels_.data() + static_cast<std::size_t>(row) * width_ + reach.left, width,
                    saved);
    }
    writeText(x, y, text);
    const std::uint32_t* old = before_.data();
    for (int row = reach.top; row < reach.bottom; ++row, old += reach.width()) {
        const std::uint32_t* p = pixels_.data() + static_cast<std::size_t>(row) * width_;
        if (!std::equal(old, old + reach.width(), p + reach.left)) {
            mark(reach);
            return;
        }
    }
}

// Told without writing where the text's cells lie clean in the clip, the brush is solid and
// every glyph lies inside the cells, apart from the glyphs before it: writeText then fills the
// cells with the paper and every glyph pixel with the ink, each pixel once. Nothing changes if
// and only if every glyph pixel has the ink and the cells hold as many paper pixels as they have
// pixels without a glyph (the glyph pixels, holding the ink, hold no paper).
Canvas::TextCheck Canvas::checkText(int x, int y, std::string_view text) const {
    FontSize& size = face();
    const int cell = Font.Height > 0 ? Font.Height : size.cellHeight();
    const std::uint32_t ink = toWord(Font.Color);
    const std::uint32_t paper = toWord(Brush.Color);
    if (Brush.Style != bsSolid || ink == paper)
        return TextCheck::unknown;
    const Rect cells = cellsBox(x, y, cell, text);
    if (cells.empty() || !clean(cells))
        return TextCheck::unknown;
    long long glyphPixels = 0;
    if (glyphsShow(y)) {
        long long inkedUpTo = LLONG_MIN;  // the right edge of the glyphs so far
        TextCheck verdict = TextCheck::unchanged;
        forDrawnGlyphs(size, clip_, x, y, text, [&](const Glyph& g, long long gx, long long gy) {
            if (gx < cells.left || gx + g.width > cells.right || gy < cells.top ||
                gy + g.rows > cells.bottom || gx < inkedUpTo) {
                verdict = TextCheck::unknown;
                return false;
            }
            inkedUpTo = gx + g.width;
            const std::uint32_t* origin = pixels_.data() + static_cast<std::size_t>(gy) * width_ +
                                          static_cast<std::size_t>(gx);
            for (const Glyph::Run& run : g.runs) {
                const std::uint32_t* p =
                    origin + static_cast<std::size_t>(run.row) * width_ + run.col;
                if (std::any_of(p, p + run.length, [ink](std::uint32_t w) { return w != ink; })) {
                    verdict = TextCheck::changed;
                    return false;
                }
                glyphPixels += run.length;
            }
            return true;
        });
        if (verdict != TextCheck::unchanged)
            return verdict;
    }
    long long paperPixels = 0;
    for (int row = cells.top; row < cells.bottom; ++row) {
        const std::uint32_t* p = pixels_.data() + static_cast<std::size_t>(row) * width_;
        paperPixels += std::count(p + cells.left, p + cells.right, paper);
    }
    const long long area = static_cast<long long>(cells.width()) * cells.height();
    return paperPixels == area - glyphPixels ? TextCheck::unchanged : TextCheck::changed;
}

// Every pixel writeText can touch: its row of cells and the box of every glyph it draws.
Rect Canvas::textReach(int x, int y, std::string_view text) const {
    FontSize& size = face();
    const int cell = Font.Height > 0 ? Font.Height : size.cellHeight();
    Rect reach;
    if (Brush.Style == bsSolid)
        reach = cellsBox(x, y, cell, text);
    if (!glyphsShow(y))
        return reach;
    forDrawnGlyphs(size, clip_, x, y, text, [&](const Glyph& g, long long gx, long long gy) {
        reach = reach.united({static_cast<int>(gx), static_cast<int>(gy),
                              static_cast<int>(gx + g.width), static_cast<int>(gy + g.rows)});
        return true;
    });
    return reach;
}

// The text's cells inside the clip, empty when none shows.
Rect Canvas::cellsBox(int x, int y, int cell, std::string_view text) const {
    FontSize& size = face();
    const long long top = y;
    const long long bottom = top + cell;
    if (bottom <= clip_.top || top >= clip_.bottom)
        return {};
    long long end = x;
    for (char ch : text) {
        end += size.byte(static_cast<unsigned char>(ch)).advance;
        if (end >= clip_.right)
            break;
    }
    if (end <= clip_.left || x >= clip_.right || end <= x)
        return {};
    return {std::max(x, clip_.left), static_cast<int>(std::max<long long>(top, clip_.top)),
            static_cast<int>(std::min<long long>(end, clip_.right)),
            static_cast<int>(std::min<long long>(bottom, clip_.bottom))};
}

// Far above or below the clip no glyph of the text can show.
bool Canvas::glyphsShow(int y) const {
    const long long top = y;
    return top > static_cast<long long>(clip_.top) - 64 && top < clip_.bottom;
}

// The paper and the glyphs, unmarked: TextOut marks what they changed.
void Canvas::writeText(int x, int y, std::string_view text) {
    FontSize& size = face();
    const int cell = Font.Height > 0 ? Font.Height : size.cellHeight();
    // The cells lie side by side: with a solid brush their row of boxes is painted in one go
    // before any glyph, so a glyph reaching into its neighbour's cell keeps its ink.
    if (Brush.Style == bsSolid) {
        const Rect cells = cellsBox(x, y, cell, text);
        if (!cells.empty()) {
            const bool checked = !clean(cells);
            const std::uint32_t paper = toWord(Brush.Color);
            for (int row = cells.top; row < cells.bottom; ++row) {
                span(row, cells.left, cells.right, paper, checked);
            }
        }
    }
    if (!glyphsShow(y))
        return;
    const std::uint32_t ink = toWord(Font.Color);
    long long cx = x;
    for (char ch : text) {
        // Far beyond the clip nothing more can show; the coordinates stay in range as well.
        if (cx > static_cast<long long>(clip_.right) + 64)
            break;
        const Glyph& g = size.byte(static_cast<unsigned char>(ch));
        if (cx + g.advance > clip_.left - 64)
            drawGlyph(g, cx, y, ink, clip_);
        cx += g.advance;
    }
}

int Canvas::TextWidth(std::string_view text) const {
    FontSize& size = face();
    long long w = 0;
    for (char ch : text)
        w += size.byte(static_cast<unsigned char>(ch)).advance;
    return static_cast<int>(std::min<long long>(w, 0x7FFFFFFF));
}

TColor Canvas::Pixels(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return clInvalid;
    return fromWord(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void Canvas::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    std::vector<std::uint32_t> next(static_cast<std::size_t>(width) * height, kWhiteWord);
    const int keepW = std::min(width, width_);
    const int keepH = std::min(height, height_);
    for (int y = 0; y < keepH; ++y) {
        const std::uint32_t* from = pixels_.data() + static_cast<std::size_t>(y) * width_;
        std::copy(from, from + keepW, next.data() + static_cast<std::size_t>(y) * width);
    }
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
    setPaintClip(paintClip_);
    changed_.take();
    changed_.add(Rect{0, 0, width_, height_});
}

void Canvas::setExcluded(std::vector<Rect> rects) {
    std::erase_if(rects, [](const Rect& r) { return r.empty(); });
    excluded_ = std::move(rects);
}

void Canvas::setPaintClip(std::optional<Rect> clip) {
    paintClip_ = clip;
    const Rect client{0, 0, width_, height_};
    clip_ = clip ? client.intersected(*clip) : client;
}

void Canvas::fillRect(const Rect& box, TColor colour) {
    const Rect r = box.intersected(Rect{0, 0, width_, height_});
    if (r.empty())
        return;
    const std::uint32_t word = toWord(colour);
    for (int y = r.top; y < r.bottom; ++y)
        span(y, r.left, r.right, word, false);
    changed_.add(r);
}

void Canvas::drawCaption(const Rect& box, std::string_view text, int ppem, TColor colour) {
    const Rect limit = box.intersected(Rect{0, 0, width_, height_});
    if (limit.empty())
        return;
    FontSize& size = fonts_.forPpem(ppem);
    const std::uint32_t word = toWord(colour);
    long long cx = box.left;
    for (char ch : text) {
        if (cx >= limit.right + 64LL)
            break;
        const Glyph& g = size.byte(static_cast<unsigned char>(ch));
        drawGlyph(g, cx, box.top, word, limit);
        cx += g.advance;
    }
}

std::vector<Rect> Canvas::takeChanged() {
    return changed_.take();
}

}  // namespace zn
