// Screen images for the end-to-end tests: reading an X window dump, cropping, comparing and
// writing an image out as a PPM file to look at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zn::e2e {

// Pixels as 0x00RRGGBB, rows of width.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

// An XWD file (as `xwd` writes it) of a true-colour screen; throws std::runtime_error on
// anything else.
Image readXwd(std::string_view bytes);
// The part of the image inside the box, which must lie within it.
Image crop(const Image& image, int x, int y, int width, int height);
// How many pixels differ (-1 when the sizes do), and the first one that does (-1, -1 when none).
struct Difference {
    long count = 0;
    int x = -1;
    int y = -1;
};
Difference compare(const Image& a, const Image& b);
void writePpm(const Image& image, const std::string& path);

}  // namespace zn::e2e
