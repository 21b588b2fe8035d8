// The changed-box list of the canvas: joined as drawings come, and once more when taken.
#include "platform/ChangedArea.h"

#include <utility>

namespace zn {

namespace {

bool near(const Rect& a, const Rect& b) {
    const int d = ChangedArea::joinDistance;
    return a.left <= b.right + d && b.left <= a.right + d && a.top <= b.bottom + d &&
           b.top <= a.bottom + d;
}

}  // namespace

void ChangedArea::add(const Rect& box) {
    if (box.empty())
        return;
    if (!boxes_.empty() && (near(boxes_.back(), box) || boxes_.size() >= maxBoxes)) {
        boxes_.back() = boxes_.back().united(box);
        return;
    }
    boxes_.push_back(box);
}

std::vector<Rect> ChangedArea::take() {
    std::vector<Rect> boxes = std::move(boxes_);
    boxes_.clear();
    // A joined box may now meet others: join until no two boxes meet.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size();) {
                if (near(boxes[i], boxes[j])) {
                    boxes[i] = boxes[i].united(boxes[j]);
                    boxes[j] = boxes.back();
                    boxes.pop_back();
                    joined = true;
                } else {
                    ++j;
                }
            }
        }
    }
    return boxes;
}

}  // namespace zn
