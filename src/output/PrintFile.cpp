// The printer raster: a fixed setup, each pixel row from topMargin down as two equal raster rows
// in which a pixel takes two bits (white 00, anything else 11), a fixed end.
#include "output/PrintFile.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "output/NumberForms.h"
#include "platform/Canvas.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"
#include "view/ViewGeometry.h"

namespace zn {

namespace {

// Reset, A4 portrait at 6 lines per inch, perforation skip off, margins cleared, a top margin of
// one line, raster graphics from the left edge at 300 dots per inch.
constexpr std::string_view kSetup =
    "\x1B"
    "E"
    "\x1B&l26a0o6D"
    "\x1B&1l60P"
    "\x1B&l0L"
    "\x1B"
    "9"
    "\x1B&l1E"
    "\x1B*r0A"
    "\x1B*r2Q"
    "\x1B*t300R";
// End of raster graphics, reset.
constexpr std::string_view kEnd =
    "\x1B*rB"
    "\x1B"
    "E";

// The bytes of a row: Trunc((width - printWidthLess) / 4) + 1, the quotient truncated toward zero.
// In 64 bits so that no outer width overflows.
std::int64_t rowBytes(int width) {
    const std::int64_t numerator = static_cast<std::int64_t>(width) - printWidthLess;
    return numerator / 4 + 1;  // integer division truncates toward zero, as Trunc of the real does
}

std::uint8_t dataByte(const Canvas& canvas, std::int64_t j, int y) {
    std::uint8_t byte = 0;
    for (int k = 0; k < 4; ++k) {
        const std::int64_t x = 4 * j + k;
        // Columns past the range of int lie outside the client area and read as not white.
        const bool white = x <= std::numeric_limits<int>::max() &&
                           canvas.Pixels(static_cast<int>(x), y) == clWhite;
        if (!white) {
            byte = static_cast<std::uint8_t>(byte | (0xC0u >> (2 * k)));
        }
    }
    return byte;
}

}  // namespace

void writePrintFile(const Canvas& canvas, int width, int height, const Settings& settings,
                    const std::string& path) {
    OutputFile file(path, OutputFile::Mode::Replace, OutputFile::Naming::fixed);
    writePrintFile(canvas, width, height, settings, file);
    file.close();
}

void writePrintFile(const Canvas& canvas, int width, int height, const Settings& settings,
                    OutputFile& file) {
    file.write(kSetup);
    const std::int64_t n = rowBytes(width);
    // A row of no bytes (a window narrower than 12) still gets its transfer command with N.
    const std::string command = "\x1B*b" + formatInteger(n) + "W";
    const std::int64_t lastRow = static_cast<std::int64_t>(height) - printBottomAboveHeight;
    std::string row;
    for (std::int64_t y = settings.topMargin; y <= lastRow; ++y) {
        row = command;
        for (std::int64_t j = 0; j < n; ++j) {
            row.push_back(static_cast<char>(dataByte(canvas, j, static_cast<int>(y))));
        }
        // Nothing draws while the rows are read, so the second copy equals the first.
        file.write(row);
        file.write(row);
    }
    file.write(kEnd);
}

void writePrint(const Canvas& canvas, int width, int height, const Settings& settings) {
    if (settings.bitmapPrint) {
        writeBitmapFile(canvas, width, height);
    } else {
        writePrintFile(canvas, width, height, settings);
    }
}

}  // namespace zn
