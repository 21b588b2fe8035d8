// PNG encoding through libpng's simplified interface, which reports failures by return value
// instead of jumping out of the caller.
#include "figures/PngFile.h"

#include <png.h>

#include <cstring>
#include <string_view>

#include "platform/Canvas.h"
#include "platform/OutputFile.h"

namespace zn::batch {

// Unpacks the pixel words into tightly packed RGB bytes, has libpng encode them in memory, and
// passes the result to an open file. Failure travels as an empty vector out of the encoder and
// becomes an IoError only in the writer.
std::vector<std::uint8_t> encodePng(const std::uint32_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgb(w * h * 3);
    // The word 0x00112233 becomes the bytes 0x11, 0x22, 0x33, the order PNG_FORMAT_RGB expects;
    // the top byte is dropped.
    for (std::size_t k = 0; k < w * h; ++k) {
        const std::uint32_t word = pixels[k];
        rgb[3 * k] = static_cast<std::uint8_t>(word >> 16);
        rgb[3 * k + 1] = static_cast<std::uint8_t>(word >> 8);
        rgb[3 * k + 2] = static_cast<std::uint8_t>(word);
    }
    png_image image;
    // libpng requires the unused fields, its opaque pointer among them, to be zero.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer the call only reports the size needed; a row stride of 0 means rows without
    // padding.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr))
        return {};
    // The second call sets size to the bytes actually written.
    bytes.resize(size);
    return bytes;
}

void writePng(const Canvas& canvas, OutputFile& file) {
    const std::vector<std::uint8_t> bytes =
        encodePng(canvas.data(), canvas.width(), canvas.height());
    // A canvas without width or height also gives no bytes and ends here.
    if (bytes.empty())
        throw IoError(file.name(), "the PNG encoder failed");
    file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace zn::batch
