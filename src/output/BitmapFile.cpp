// The bitmap variant of the print file: an uncompressed 24-bit BMP of the drawing area below the
// top bar, the five drawing colours exact, any other colour taking the bytes of the pixel before.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "output/PrintFile.h"
#include "platform/Canvas.h"
#include "platform/OutputFile.h"
#include "view/ViewGeometry.h"

namespace zn {

namespace {

constexpr std::uint64_t kHeaderBytes = 54;

void put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The 32-bit fields take the low 32 bits of what does not fit.
std::uint32_t field(std::uint64_t value) {
    return static_cast<std::uint32_t>(value);
}

// Blue, green, red of the five drawing colours; any other colour leaves the bytes as they are.
void takeColour(TColor colour, std::array<char, 3>& bytes) {
    switch (colour) {
        case clBlue:
            bytes = {'\xFF', '\x00', '\x00'};
            break;
        case clRed:
            bytes = {'\x00', '\x00', '\xFF'};
            break;
        case clLime:
            bytes = {'\x00', '\xFF', '\x00'};
            break;
        case clWhite:
            bytes = {'\xFF', '\xFF', '\xFF'};
            break;
        case clBlack:
            bytes = {'\x00', '\x00', '\x00'};
            break;
        default:
            break;
    }
}

}  // namespace

void writeBitmapFile(const Canvas& canvas, int width, int height, const std::string& path) {
    OutputFile file(path, OutputFile::Mode::Replace, OutputFile::Naming::fixed);
    writeBitmapFile(canvas, width, height, file);
    file.close();
}

void writeBitmapFile(const Canvas& canvas, int width, int height, OutputFile& file) {
    // Negative sizes of a tiny window become an empty image rather than a top-down one.
    const std::int64_t w = std::max<std::int64_t>(
        0, bitmapColumnMultiple *
               ((static_cast<std::int64_t>(width) - printWidthLess) / bitmapColumnMultiple));
    // Every row from the last one up to the first below the top bar.
    const std::int64_t lastRow = static_cast<std::int64_t>(height) - printBottomAboveHeight;
    const std::int64_t h = std::max<std::int64_t>(0, lastRow - topBarHeight + 1);

    std::string header = "BM";
    put32(header,
          field(kHeaderBytes + 3 * static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h)));
    put16(header, 0);
    put16(header, 0);
    put32(header, field(kHeaderBytes));
    put32(header, 40);
    put32(header, field(static_cast<std::uint64_t>(w)));
    put32(header, field(static_cast<std::uint64_t>(h)));
    put16(header, 1);
    put16(header, 24);
    for (int k = 0; k < 6; ++k) {
        put32(header, 0);  // compression, image size, resolutions, colours used and important
    }
    file.write(header);

    // Before any pixel of the five colours has been written, another colour takes white.
    std::array<char, 3> bytes = {'\xFF', '\xFF', '\xFF'};
    std::string row;
    // Without columns every row is empty, however many there are.
    const std::int64_t fromRow = w > 0 ? lastRow : topBarHeight - 1;
    for (std::int64_t y = fromRow; y >= topBarHeight; --y) {
        row.clear();
        for (std::int64_t x = 0; x < w; ++x) {
            takeColour(canvas.Pixels(static_cast<int>(x), static_cast<int>(y)), bytes);
            row.append(bytes.data(), bytes.size());
        }
        file.write(row);
    }
}

}  // namespace zn
