// Regions of the canvas, the boxes a cycle draws in, and the pictures of an epoch.
#include "history/CanvasPictures.h"

#include <algorithm>
#include <string>

#include "history/WordRuns.h"
#include "sim/Simulation.h"
#include "view/ViewGeometry.h"

namespace zn::history {

namespace {

// Packs canvas pixels into runs of differing words and draws them back. cycleRegion gathers the
// boxes a cycle may draw in, and Region turns them into disjoint spans that gather and scatter
// walk in the same order. An Epoch encodes its whole start picture against white and each snapshot
// against the start's region pixels, so a snapshot can be read only with the epoch that made it.
// The spans index an image without checking, so that image needs the size the region was cut to.
constexpr std::uint32_t whiteWord = 0xFFFFFF;
// Glyphs may reach a little past their character cells; the boxes take this much more.
constexpr int margin = 4;

// The canvas holds 0x00RRGGBB words, colours are 0x00BBGGRR.
TColor colourOf(std::uint32_t word) {
    // Swaps the outer bytes and leaves green in place: 0x00112233 becomes 0x00332211.
    return ((word & 0xFFu) << 16) | (word & 0xFF00u) | ((word >> 16) & 0xFFu);
}

// A box given in 64-bit bounds, cut to the canvas.
Rect onCanvas(long long left, long long top, long long right, long long bottom, int width,
              int height) {
    // The cut is made in 64 bits before narrowing to int. On a canvas 640 wide, -50 to 700 becomes
    // 0 to 640, and 900 to 950 becomes the empty 640 to 640.
    const auto cut = [](long long v, int limit) {
        return static_cast<int>(std::clamp<long long>(v, 0, limit));
    };
    return {cut(left, width), cut(top, height), cut(right, width), cut(bottom, height)};
}

}  // namespace

Region::Region(const std::vector<Rect>& boxes, int width, int height) {
    std::vector<std::vector<std::pair<int, int>>> rows(
        static_cast<std::size_t>(std::max(height, 0)));
    for (const Rect& box : boxes) {
        const Rect r = box.intersected({0, 0, width, height});
        for (int y = r.top; y < r.bottom; ++y)
            rows[static_cast<std::size_t>(y)].emplace_back(r.left, r.right);
    }
    for (std::size_t y = 0; y < rows.size(); ++y) {
        std::vector<std::pair<int, int>>& row = rows[y];
        std::sort(row.begin(), row.end());
        for (const auto& [left, right] : row) {
            // Because the row is sorted by left edge, only the last span can meet the next
            // interval. Touching counts as meeting: [2,5) and [5,9) become [2,9), while [2,5) and
            // [6,9) stay apart. No pixel lies in two spans, so size_ is the exact pixel count.
            if (!spans_.empty() && spans_.back().y == static_cast<int>(y) &&
                left <= spans_.back().right) {
                // The maximum matters for a box inside another: [3,5) after [2,9) must leave the
                // end at 9.
                spans_.back().right = std::max(spans_.back().right, right);
            } else {
                spans_.push_back({static_cast<int>(y), left, right});
            }
        }
    }
    spans_.shrink_to_fit();
    for (const Span& s : spans_)
        size_ += static_cast<std::size_t>(s.right - s.left);
}

void Region::gather(const std::uint32_t* image, int width, std::vector<std::uint32_t>& out) const {
    out.resize(size_);
    std::uint32_t* to = out.data();
    for (const Span& s : spans_) {
        const std::uint32_t* row = image + static_cast<std::size_t>(s.y) * width;
        to = std::copy(row + s.left, row + s.right, to);
    }
}

void Region::scatter(std::span<const std::uint32_t> pixels, std::uint32_t* image, int width) const {
    // The pixels carry no positions of their own, so a list of another length cannot be matched to
    // the spans and the image is left as it was.
    if (pixels.size() != size_)
        return;
    const std::uint32_t* from = pixels.data();
    for (const Span& s : spans_) {
        std::copy(from, from + (s.right - s.left),
                  image + static_cast<std::size_t>(s.y) * width + s.left);
        from += s.right - s.left;
    }
}

Region cycleRegion(Simulation& simulation, const Canvas& canvas, int windowHeight) {
    const int width = canvas.width();
    const int height = canvas.height();
    const std::int32_t topMargin = simulation.settings.topMargin;
    const int textHeight = canvas.Font.Height;
    std::vector<Rect> boxes;
    for (const TZelle* cell : simulation.network.cellsInListOrder()) {
        // The circle of the end of refractoriness holds the gauge and the marks.
        const Point c = cellCentre(*cell, topMargin);
        boxes.push_back(onCanvas(c.x - cellRadius - 1LL, c.y - cellRadius - 1LL,
                                 c.x + cellRadius + 1LL, c.y + cellRadius + 1LL, width, height));
        const Point n = namePosition(*cell, topMargin);
        const int nameWidth = canvas.TextWidth(cell->name().str());
        boxes.push_back(onCanvas(n.x - static_cast<long long>(margin),
                                 n.y - static_cast<long long>(margin),
                                 static_cast<long long>(n.x) + nameWidth + margin,
                                 static_cast<long long>(n.y) + textHeight + margin, width, height));
    }
    // The number at its place now, and white over the place it had before a redraw.
    const int numberWidth = canvas.TextWidth(std::to_string(INT32_MIN));
    // When both places are the same, the two equal boxes merge in Region.
    for (const std::int32_t y : {add32(windowHeight, -80), simulation.counterY}) {
        boxes.push_back(onCanvas(0, y - static_cast<long long>(margin), 1LL + numberWidth + margin,
                                 static_cast<long long>(y) + textHeight + margin, width, height));
    }
    return Region(boxes, width, height);
}

// start_ is encoded with width_ and height_, so these members must stay declared before it.
Epoch::Epoch(const Canvas& canvas, Region region)
    : width_(canvas.width()),
      height_(canvas.height()),
      start_(encodeRuns({canvas.data(), static_cast<std::size_t>(width_) * height_}, whiteWord)),
      region_(std::move(region)) {
    region_.gather(canvas.data(), width_, startRegion_);
}

std::vector<std::uint8_t> Epoch::snapshot(const Canvas& canvas) const {
    std::vector<std::uint32_t> now;
    region_.gather(canvas.data(), width_, now);
    return encodeRuns(now, startRegion_);
}

void Epoch::retire() {
    startRegion_ = {};
}

std::vector<std::uint32_t> Epoch::startPicture() const {
    // The fill must be the same word the constructor encoded against, since the runs hold only the
    // words that differ from it.
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width_) * height_, whiteWord);
    applyRuns(start_, picture);
    return picture;
}

void Epoch::resume() {
    // The sizes differ after retire has emptied the list. The pixels come from the decoded start
    // picture, as the canvas may have moved on since.
    if (startRegion_.size() != region_.size())
        region_.gather(startPicture().data(), width_, startRegion_);
}

void Epoch::restore(std::span<const std::uint8_t> snapshot, Canvas& canvas,
                    const std::vector<Rect>& keep) const {
    // The snapshot's runs apply to the start's region pixels, so these are gathered first,
    // changed, and laid back over the start picture. Decoding start_ here, rather than using
    // startRegion_, lets this work for a retired epoch too.
    std::vector<std::uint32_t> picture = startPicture();
    std::vector<std::uint32_t> drawn;
    region_.gather(picture.data(), width_, drawn);
    applyRuns(snapshot, drawn);
    region_.scatter(drawn, picture.data(), width_);

    // The canvas may have another size by now, so only the common area is drawn, and each picture
    // steps by its own row width.
    const int w = std::min(width_, canvas.width());
    const int h = std::min(height_, canvas.height());
    std::vector<std::pair<int, int>> kept;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* want = picture.data() + static_cast<std::size_t>(y) * width_;
        const std::uint32_t* have = canvas.data() + static_cast<std::size_t>(y) * canvas.width();
        kept.clear();
        for (const Rect& box : keep) {
            if (y >= box.top && y < box.bottom)
                kept.emplace_back(box.left, box.right);
        }
        // Fills [from, to) of the row in one colour, less the kept boxes.
        const auto fill = [&](int from, int to, std::uint32_t word) {
            for (const auto& [left, right] : kept) {
                if (left <= from && right >= to)
                    return;
            }
            // Alternates between drawing up to the next kept box and jumping past the one x stands
            // in. Filling 0 to 10 with [3,6) kept draws [0,3), jumps to 6 and draws [6,10).
            for (int x = from; x < to;) {
                int end = to;
                bool inside = false;
                for (const auto& [left, right] : kept) {
                    if (x >= left && x < right) {
                        inside = true;
                        x = right;
                        break;
                    }
                    if (left > x)
                        end = std::min(end, left);
                }
                if (!inside) {
                    canvas.fillRect({x, y, end, y + 1}, colourOf(word));
                    x = end;
                }
            }
        };
        for (int x = 0; x < w;) {
            if (want[x] == have[x]) {
                ++x;
                continue;
            }
            const int from = x;
            const std::uint32_t word = want[x];
            // Gathers pixels that need the same colour into one fill. Wanting 5 5 5 7 where the
            // canvas has 1 1 5 7 gives a single fill of [0,2). The first pixel is known to differ,
            // so x moves on by at least one.
            while (x < w && want[x] == word && have[x] != word)
                ++x;
            fill(from, x, word);
        }
    }
}

std::size_t Epoch::bytes() const {
    return sizeof(Epoch) + start_.capacity() + region_.bytes() +
           startRegion_.capacity() * sizeof(std::uint32_t);
}

}  // namespace zn::history
