// The canvas pixels of checkpoints. The picture of the start of an epoch (a load, a redraw) is
// kept whole; each checkpoint in the epoch keeps only the boxes a cycle can draw in, against the
// epoch's start. Both are runs of differing words (the picture is mostly white).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Geometry.h"

namespace zn {
class Simulation;
}

namespace zn::history {

// A set of pixels as spans of rows, each row's spans apart and in order.
class Region {
  public:
    Region() = default;
    // The union of the boxes, cut to a canvas of the size.
    Region(const std::vector<Rect>& boxes, int width, int height);

    std::size_t size() const { return size_; }
    std::size_t bytes() const { return spans_.capacity() * sizeof(Span); }
    // The region's pixels of an image of the given row width, span after span.
    void gather(const std::uint32_t* image, int width, std::vector<std::uint32_t>& out) const;
    void scatter(std::span<const std::uint32_t> pixels, std::uint32_t* image, int width) const;

  private:
    struct Span {
        int y;
        int left;
        int right;  // exclusive
    };
    std::vector<Span> spans_;
    std::size_t size_ = 0;
};

// What the drawings of a cycle can reach on a canvas, with room to spare: each cell's circle
// and name, and the rows of the cycle number where it is drawn and where it was drawn before.
Region cycleRegion(Simulation& simulation, const Canvas& canvas, int windowHeight);

class Epoch {
  public:
    // The picture on the canvas now starts the epoch.
    Epoch(const Canvas& canvas, Region region);

    int width() const { return width_; }
    int height() const { return height_; }
    // The region's pixels on the canvas now against the epoch's start. Only while the epoch is
    // the current one and the canvas has the epoch's size.
    std::vector<std::uint8_t> snapshot(const Canvas& canvas) const;
    // Another epoch has become the current one: the start's region pixels are no longer needed
    // at hand, until this one is current again.
    void retire();
    void resume();
    // Draws the picture of a snapshot on the canvas, only where it differs, and nowhere in the
    // boxes to keep (the visible controls, which draw themselves).
    void restore(std::span<const std::uint8_t> snapshot, Canvas& canvas,
                 const std::vector<Rect>& keep) const;
    std::size_t bytes() const;

  private:
    std::vector<std::uint32_t> startPicture() const;

    int width_;
    int height_;
    std::vector<std::uint8_t> start_;  // the whole picture against white
    Region region_;
    std::vector<std::uint32_t> startRegion_;  // the region's pixels at the start, while current
};

}  // namespace zn::history
