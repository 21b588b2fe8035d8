// The XWD reader: a header of big-endian 32-bit fields, the window name, the colour map, then
// the pixel rows in the byte order the header names.
#include "XwdImage.h"

#include <bit>
#include <fstream>
#include <stdexcept>

namespace zn::e2e {

namespace {

// Turns an X window dump into rows of 0x00RRGGBB pixels and offers the cropping, comparing and PPM
// output that the tests need. readXwd reads the header through bigEndian32, checks sizes before
// touching pixel data, and passes each pixel through channel once per colour mask. The resulting
// images share one layout, so a cropped screenshot can be compared directly with a headless
// canvas.
std::uint32_t bigEndian32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would
    // otherwise set all the higher bits.
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// A channel's value scaled to 8 bits from the bits its mask selects.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    // Without this, an empty mask would give a shift of 32 below, which is undefined for a 32-bit
    // value.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t v = (pixel & mask) >> shift;
    // Wide channels lose their low bits, so 1023 of 10 bits becomes 255. Narrow ones are stretched
    // over the full range: with 5 bits, 31 becomes 255 and 16 becomes 131.
    return bits >= 8 ? v >> (bits - 8) : (v * 255) / ((1u << bits) - 1);
}

}  // namespace

Image readXwd(std::string_view bytes) {
    constexpr std::size_t headerFields = 25;
    // Must come before the first field is read, since bigEndian32 does not check its bounds.
    if (bytes.size() < headerFields * 4)
        throw std::runtime_error("xwd: short header");
    auto field = [&](std::size_t i) { return bigEndian32(bytes, i * 4); };
    const std::uint32_t headerSize = field(0);
    const std::uint32_t version = field(1);
    const std::uint32_t format = field(2);
    const std::uint32_t width = field(4);
    const std::uint32_t height = field(5);
    const std::uint32_t byteOrder = field(7);
    const std::uint32_t bitsPerPixel = field(11);
    const std::uint32_t bytesPerLine = field(12);
    const std::uint32_t redMask = field(14);
    const std::uint32_t greenMask = field(15);
    const std::uint32_t blueMask = field(16);
    const std::uint32_t colours = field(19);
    if (version != 7 || format != 2)
        throw std::runtime_error("xwd: not a ZPixmap dump");
    if (bitsPerPixel != 32 && bitsPerPixel != 24) {
        throw std::runtime_error("xwd: unsupported pixel size " + std::to_string(bitsPerPixel));
    }
    // The upper limit also keeps both sizes within int for the Image built below.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        throw std::runtime_error("xwd: unlikely image size");
    }
    // The header size already includes the window name, and each colour map entry takes 12 bytes:
    // 107 bytes of header and 256 colours put the pixels at 3179.
    const std::size_t dataStart = std::size_t{headerSize} + std::size_t{colours} * 12;
    const std::size_t bytesPer = bitsPerPixel / 8;
    // Rows may be padded, so a line can be longer than its pixels but not shorter: five 24-bit
    // pixels need 15 bytes and may fill 16.
    if (bytesPerLine < width * bytesPer ||
        bytes.size() < dataStart + std::size_t{bytesPerLine} * height) {
        throw std::runtime_error("xwd: short image data");
    }
    Image image{static_cast<int>(width), static_cast<int>(height), {}};
    image.pixels.resize(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::size_t row = dataStart + std::size_t{y} * bytesPerLine;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = row + x * bytesPer;
            std::uint32_t p = 0;
            for (std::size_t i = 0; i < bytesPer; ++i) {
                const std::uint32_t byte = static_cast<unsigned char>(bytes[at + i]);
                // Order 0 puts the least significant byte first: 40 80 C0 00 in hex gives
                // 0x00C08040. Otherwise the first byte goes to the top of the pixel.
                p |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bytesPer - 1 - i));
            }
            image.pixels[std::size_t{y} * width + x] =
                channel(p, redMask) << 16 | channel(p, greenMask) << 8 | channel(p, blueMask);
        }
    }
    return image;
}

Image crop(const Image& image, int x, int y, int width, int height) {
    // The right and bottom ends are exclusive, so a box may touch the image's edge. A window
    // partly off the screen throws here.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > image.width ||
        y + height > image.height) {
        throw std::runtime_error("crop: box outside the image");
    }
    Image out{width, height, {}};
    out.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int row = y; row < y + height; ++row) {
        for (int col = x; col < x + width; ++col)
            out.pixels.push_back(image.at(col, row));
    }
    return out;
}

Difference compare(const Image& a, const Image& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height) {
        d.count = -1;
        return d;
    }
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) == b.at(x, y))
                continue;
            // True only at the first difference. The scan runs row by row, so that is the leftmost
            // one in the topmost differing row.
            if (d.count++ == 0) {
                d.x = x;
                d.y = y;
            }
        }
    }
    return d;
}

void writePpm(const Image& image, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
    for (std::uint32_t p : image.pixels) {
        // Each cast keeps the low 8 bits, which drops the unused top byte of the pixel.
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                             static_cast<char>(p)};
        out.write(rgb, 3);
    }
    // The stream keeps its error state, so this one check also catches a file that could not be
    // opened.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace zn::e2e
