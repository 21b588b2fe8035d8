// Writes a canvas as a binary PPM image, to look at what the drawings produce.
#pragma once

#include <fstream>
#include <string>

#include "platform/Canvas.h"

namespace zn::test {

inline bool writePpm(const Canvas& canvas, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << canvas.width() << " " << canvas.height() << "\n255\n";
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const TColor c = canvas.Pixels(x, y);
            out.put(static_cast<char>(c & 0xFF));
            out.put(static_cast<char>((c >> 8) & 0xFF));
            out.put(static_cast<char>((c >> 16) & 0xFF));
        }
    }
    return static_cast<bool>(out);
}

}  // namespace zn::test
