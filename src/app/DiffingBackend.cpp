// Finding the changed tiles: rows that did not change are skipped whole, the others are compared
// tile by tile; neighbouring changed tiles of a band become one box.
#include "app/DiffingBackend.h"

#include <algorithm>
#include <cstring>

#include "platform/Canvas.h"

namespace zn {

namespace {

// Keeps a copy of the pixels last passed on and compares each presented box with it, so that the
// inner backend receives only differing tiles. A change of canvas size discards the copy, and a
// box covering the whole canvas skips the comparison. The copy is updated just before the pixels
// are handed on, so the two must stay together.
constexpr std::uint32_t unknown = 0xFFFFFFFFu;

}  // namespace

void DiffingBackend::remember(const Canvas& canvas, const Rect& area) {
    const std::uint32_t* pixels = canvas.data();
    for (int y = area.top; y < area.bottom; ++y) {
        // The copy has the canvas's layout, width_ pixels a row: at width 100, row 2 and left 5
        // start at 205. The area must lie within both.
        const std::size_t at = static_cast<std::size_t>(y) * width_ + area.left;
        std::memcpy(&shown_[at], pixels + at, sizeof(std::uint32_t) * area.width());
    }
}

void DiffingBackend::present(const Canvas& canvas, const Rect& box) {
    if (canvas.width() != width_ || canvas.height() != height_) {
        width_ = canvas.width();
        height_ = canvas.height();
        // Filled with the unknown value, every pixel counts as changed until it is shown.
        shown_.assign(static_cast<std::size_t>(width_) * height_, unknown);
    }
    const Rect area = box.intersected({0, 0, width_, height_});
    if (area.empty())
        return;
    // A full box is sent even when no pixel differs.
    if (area.width() == width_ && area.height() == height_) {
        remember(canvas, area);
        inner_->present(canvas, area);
        return;
    }
    const std::uint32_t* pixels = canvas.data();
    const int firstTile = area.left / tileWidth;
    // right is exclusive: 20 .. 48 covers tiles 1 and 2, not 3.
    const int lastTile = (area.right - 1) / tileWidth;
    std::vector<bool> changed(static_cast<std::size_t>(lastTile - firstTile + 1));
    boxes_.clear();
    // Bands follow the tile grid: a top of 20 starts at 16, and the clipping below begins the rows
    // at 20.
    for (int bandTop = area.top - area.top % tileHeight; bandTop < area.bottom;
         bandTop += tileHeight) {
        const int top = std::max(bandTop, area.top);
        const int bottom = std::min(bandTop + tileHeight, area.bottom);
        std::fill(changed.begin(), changed.end(), false);
        bool any = false;
        for (int y = top; y < bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width_;
            const std::size_t rowBytes = sizeof(std::uint32_t) * area.width();
            if (std::memcmp(&shown_[row + area.left], pixels + row + area.left, rowBytes) == 0)
                continue;
            for (int t = firstTile; t <= lastTile; ++t) {
                const int left = std::max(t * tileWidth, area.left);
                const int right = std::min((t + 1) * tileWidth, area.right);
                const std::size_t bytes = sizeof(std::uint32_t) * (right - left);
                if (std::memcmp(&shown_[row + left], pixels + row + left, bytes) != 0) {
                    changed[t - firstTile] = true;
                    any = true;
                }
            }
        }
        if (!any)
            continue;
        for (int t = firstTile; t <= lastTile; ++t) {
            if (!changed[t - firstTile])
                continue;
            int end = t;
            // Changed tiles 1, 2 and 4 give two boxes, 1 to 2 and 4. Setting t to end afterwards
            // keeps a tile from being sent twice.
            while (end + 1 <= lastTile && changed[end + 1 - firstTile])
                ++end;
            const Rect r{std::max(t * tileWidth, area.left), top,
                         std::min((end + 1) * tileWidth, area.right), bottom};
            remember(canvas, r);
            boxes_.push_back(r);
            t = end;
        }
    }
    if (!boxes_.empty())
        inner_->presentBoxes(canvas, boxes_);
}

}  // namespace zn
