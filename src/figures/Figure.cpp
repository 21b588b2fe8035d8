// The three Cairo surfaces a figure is drawn on: an image encoded as PNG by the program's own
// encoder, and the SVG and PDF surfaces, each collecting its bytes in memory.
#include "figures/Figure.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "figures/FigurePainter.h"
#include "figures/PngFile.h"
#include "platform/OutputFile.h"

namespace zn::batch {

namespace {

// The largest side Cairo's image surface takes.
constexpr int maxImageSide = 32767;

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char from 0x80 up may have.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(cairo_status_to_string(status));
}

// Shared by the image and vector surfaces. The white comes first because a new RGB24 image is
// black, and the SVG and PDF pages have no background of their own.
void paintPage(const Figure& figure, cairo_t* context) {
    cairo_set_source_rgb(context, 1.0, 1.0, 1.0);
    cairo_paint(context);
    Painter painter(context);
    figure.paint(painter);
    // A Cairo context keeps its first error and ignores drawing after it, so one check at the end
    // covers the whole figure.
    check(cairo_status(context));
}

// Draws on an image surface, copies its pixels into a packed array and encodes that. Throws
// runtime_error for a side outside 1 to 32767, before any surface is made.
std::vector<std::uint8_t> renderPng(const Figure& figure) {
    const int width = figure.width();
    const int height = figure.height();
    if (width < 1 || height < 1 || width > maxImageSide || height > maxImageSide)
        throw std::runtime_error("a PNG figure of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels cannot be drawn");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Neither call returns null on failure; they return objects in an error state. So the context
    // can be made before the surface is checked, and both can be destroyed on either path.
    cairo_t* context = cairo_create(surface);
    std::vector<std::uint8_t> bytes;
    try {
        check(cairo_surface_status(surface));
        paintPage(figure, context);
        // Cairo asks for this before the pixels are read directly, so that pending drawing has
        // reached them.
        cairo_surface_flush(surface);
        // RGB24 keeps each pixel as a native 0x00RRGGBB word, rows `stride` bytes apart.
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
        std::vector<std::uint32_t> words(static_cast<std::size_t>(width) *
                                         static_cast<std::size_t>(height));
        // Copied row by row because the stride may be longer than the row's pixels, while the
        // array handed to encodePng has no gaps: row r starts at word r * width.
        for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row)
            std::copy_n(reinterpret_cast<const std::uint32_t*>(data + row * stride),
                        static_cast<std::size_t>(width),
                        words.begin() + static_cast<std::ptrdiff_t>(row) * width);
        bytes = encodePng(words.data(), width, height);
    } catch (...) {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    // The encoder reports failure by an empty result. Tested after the surface is destroyed, so
    // the throw leaks nothing.
    if (bytes.empty())
        throw std::runtime_error("the PNG encoder failed");
    return bytes;
}

// Cairo calls this for each piece of output, in order; the closure is the vector that renderVector
// passed in.
cairo_status_t collect(void* closure, const unsigned char* data, unsigned int length) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(closure);
    bytes.insert(bytes.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<std::uint8_t> renderVector(const Figure& figure, FigureFormat format) {
    // Declared before the surface and outside the try block: Cairo may still write to it while the
    // surface is finished or destroyed, also on the failure path.
    std::vector<std::uint8_t> bytes;
    // The figure's pixels are taken as points here, the unit in which Cairo measures these two
    // surfaces.
    const double width = figure.width();
    const double height = figure.height();
    cairo_surface_t* surface =
        format == FigureFormat::svg
            ? cairo_svg_surface_create_for_stream(collect, &bytes, width, height)
            : cairo_pdf_surface_create_for_stream(collect, &bytes, width, height);
    cairo_t* context = cairo_create(surface);
    try {
        check(cairo_surface_status(surface));
        paintPage(figure, context);
    } catch (...) {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_destroy(context);
    // Much of the output is written only now, the end of a PDF for one, so the bytes are not
    // complete before this call.
    cairo_surface_finish(surface);
    // Read after finishing, to catch errors in that last output, and before destroying, since the
    // surface cannot be asked afterwards. The check itself waits until the surface has been
    // released.
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    check(status);
    return bytes;
}

}  // namespace

// Goes by the extension alone, in upper or lower case: "net.PNG" is a PNG.
std::optional<FigureFormat> figureFormatOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "plots.v2/net" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    const std::string extension = lowerCase(path.substr(dot + 1));
    if (extension == "png")
        return FigureFormat::png;
    if (extension == "svg")
        return FigureFormat::svg;
    if (extension == "pdf")
        return FigureFormat::pdf;
    return std::nullopt;
}

std::vector<std::uint8_t> renderFigure(const Figure& figure, FigureFormat format) {
    return format == FigureFormat::png ? renderPng(figure) : renderVector(figure, format);
}

// The format comes from the file's name. The whole figure is rendered in memory first, so one that
// cannot be drawn writes nothing to the file.
void writeFigure(const Figure& figure, OutputFile& file) {
    const std::optional<FigureFormat> format = figureFormatOf(file.name());
    if (!format)
        throw IoError(file.name(), "the extension fits none of .png, .svg and .pdf");
    std::vector<std::uint8_t> bytes;
    // Turns drawing errors into IoError, so that the caller gets them with the file's name. The
    // write stays outside, as its errors need no such change.
    try {
        bytes = renderFigure(figure, *format);
    } catch (const std::runtime_error& error) {
        throw IoError(file.name(), error.what());
    }
    file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace zn::batch
