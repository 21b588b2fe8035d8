// PNG pictures of a canvas, written with libpng.
#pragma once

#include <cstdint>
#include <vector>

namespace zn {
class Canvas;
class OutputFile;
}  // namespace zn

namespace zn::batch {

// The PNG bytes of an image of 0x00RRGGBB words, rows of width words; empty when libpng fails.
std::vector<std::uint8_t> encodePng(const std::uint32_t* pixels, int width, int height);

// The whole canvas as an 8-bit RGB PNG, into a file open for it, leaving the file open; throws
// IoError naming the file and the reason.
void writePng(const Canvas& canvas, OutputFile& file);

}  // namespace zn::batch
