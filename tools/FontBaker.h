// The glyph table of the page: the sizes the program draws with, rendered by the native font
// code, written as the C++ source of platform/web/FontTable.cpp.
#pragma once

#include <string>
#include <vector>

namespace zn {

class Fonts;

// The sizes (pixels per em) the program draws with: the controls' captions and the canvas font.
std::vector<int> bakedSizes(Fonts& fonts);

// The whole source text; the same fonts give the same bytes.
std::string bakeFontTable(Fonts& fonts, const std::vector<int>& sizes);

}  // namespace zn
