// A window's icon: a square picture with an alpha channel, which the window system shows in
// task bars and window lists.
#pragma once

#include <cstdint>
#include <vector>

namespace zn {

struct IconImage {
    int width = 0;
    int height = 0;
    // Rows of width pixels, each 0xAARRGGBB, not premultiplied.
    std::vector<std::uint32_t> argb;

    bool empty() const { return argb.empty(); }
};

}  // namespace zn
