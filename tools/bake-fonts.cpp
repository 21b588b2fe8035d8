// bake-fonts FILE: writes the page's glyph table (platform/web/FontTable.cpp) from the font the
// native program finds.
#include <cstdio>
#include <exception>
#include <fstream>

#include "platform/Fonts.h"
#include "tools/FontBaker.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake-fonts FILE\n");
        return 2;
    }
    try {
        zn::Fonts fonts;
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << zn::bakeFontTable(fonts, zn::bakedSizes(fonts));
        out.close();
        if (!out) {
            std::fprintf(stderr, "bake-fonts: cannot write %s\n", argv[1]);
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bake-fonts: %s\n", e.what());
        return 2;
    }
    return 0;
}
