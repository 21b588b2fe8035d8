// A figure for a report, drawn once and written as PNG, SVG or PDF, the format picked by the
// file's extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zn {
class OutputFile;
}

namespace zn::batch {

class Painter;

enum class FigureFormat { png, svg, pdf };

// The format a file name's extension asks for (".png", ".svg", ".pdf", in any case); none for
// any other name.
std::optional<FigureFormat> figureFormatOf(std::string_view path);

class Figure {
  public:
    virtual ~Figure() = default;
    // In pixels for a PNG, in points for an SVG or PDF; whole numbers.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The line under the title that says what the figure no longer shows one by one (binned
    // rows or cycles, names left out); empty when it shows everything.
    virtual std::string note() const = 0;
    // Draws the figure on a white page of that size.
    virtual void paint(Painter& painter) const = 0;
};

// The file's bytes; throws std::runtime_error with Cairo's reason when it cannot draw.
std::vector<std::uint8_t> renderFigure(const Figure& figure, FigureFormat format);

// Writes the figure into the file, in the format of its name's extension; throws IoError naming
// the file and the reason.
void writeFigure(const Figure& figure, OutputFile& file);

}  // namespace zn::batch
