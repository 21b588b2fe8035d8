// What changed on the canvas since the last presentation, as a short list of boxes: one cycle
// changes a few rows of many small gauges spread over the window, and presenting their bounding
// box would copy most of the window for a few thousand pixels.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Geometry.h"

namespace zn {

class ChangedArea {
  public:
    // Drawings come in runs on one spot (a gauge's rows, then the name over it), so a box that
    // meets the latest one joins it; the list stays short without searching it on every drawing.
    void add(const Rect& box);
    // The boxes, with those that meet each other joined, and an empty list for the next changes.
    std::vector<Rect> take();

    // Past this many boxes the new ones join the latest, so the list never grows without end.
    static constexpr std::size_t maxBoxes = 256;
    // Boxes closer than this join: presenting a few pixels twice costs less than another box.
    static constexpr int joinDistance = 16;

  private:
    std::vector<Rect> boxes_;
};

}  // namespace zn
