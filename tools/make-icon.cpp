// Draws the program's icon in the window's colours: a white sheet under the lime bar, three cells
// (one just fired, one with its blue potential gauge, one refractory) joined by synapses, one
// with its red weight gauge. Writes zellnetz-N.png for N = 16, 32, 48, 256, zellnetz.svg, and the
// 48-pixel picture as C++ initialiser words (zellnetz-48.inc) for the program to carry.
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Paints one icon with cairo in a unit square and writes it out as PNG images, an SVG and a list
// of pixel words. The writers each make their own surface and hand it to the same drawing routine,
// which scales the square to the wanted side and paints from back to front. The helpers share the
// cairo context and its current path: each fills or strokes its path away, so the next one starts
// with an empty path.
struct Colour {
    double r, g, b;
};

constexpr Colour black{0, 0, 0}, white{1, 1, 1}, red{1, 0, 0}, lime{0, 1, 0}, blue{0, 0, 1};

struct Cell {
    double x, y;
};

// In units of the icon's side.
constexpr Cell fired{0.27, 0.45}, resting{0.73, 0.45}, refractory{0.5, 0.8};
// The upper two cells are 0.46 apart, which leaves 0.18 between their discs, enough for the weight
// marker of width 0.12.
constexpr double cellRadius = 0.14;

void set(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// cairo_arc joins the current point to the start of its arc, so the four corners, taken clockwise
// from the top right, bring the straight sides with them. The sheet spans 0.03 to 0.97.
void sheetPath(cairo_t* cr) {
    const double m = 0.03, r = 0.12, w = 1 - 2 * m;
    cairo_new_sub_path(cr);
    cairo_arc(cr, m + w - r, m + r, r, -M_PI / 2, 0);
    cairo_arc(cr, m + w - r, m + w - r, r, 0, M_PI / 2);
    cairo_arc(cr, m + r, m + w - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, m + r, m + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Filling and clipping both use up the path, so it is built anew for each step. The clip gives the
// lime bar the sheet's round corners and must be undone before the outline, whose outer half lies
// beyond it. The outline comes last, or the bar would cover its inner half.
void sheet(cairo_t* cr, double line) {
    sheetPath(cr);
    set(cr, white);
    cairo_fill(cr);
    cairo_save(cr);
    sheetPath(cr);
    cairo_clip(cr);
    set(cr, lime);
    cairo_rectangle(cr, 0, 0, 1, 0.2);
    cairo_fill(cr);
    cairo_restore(cr);
    sheetPath(cr);
    set(cr, black);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// The line runs from centre to centre, so the discs must be painted afterwards to hide its ends.
void synapse(cairo_t* cr, Cell from, Cell to, double line, bool gauge) {
    set(cr, black);
    cairo_set_line_width(cr, line);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
    if (!gauge)
        return;
    const double mx = (from.x + to.x) / 2, my = (from.y + to.y) / 2, g = 0.06;
    cairo_rectangle(cr, mx - g, my - g, 2 * g, 2 * g);
    set(cr, white);
    // The path is kept so that the same box can be outlined next.
    cairo_fill_preserve(cr);
    set(cr, black);
    cairo_stroke(cr);
    // The lower half of the box: for the upper two cells the box covers y = 0.39 to 0.51 and the
    // red 0.45 to 0.51.
    cairo_rectangle(cr, mx - g, my, 2 * g, g);
    set(cr, red);
    cairo_fill(cr);
}

void outline(cairo_t* cr, Cell c, double line) {
    cairo_arc(cr, c.x, c.y, cellRadius, 0, 2 * M_PI);
    set(cr, black);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void disc(cairo_t* cr, Cell c, Colour fill) {
    cairo_arc(cr, c.x, c.y, cellRadius, 0, 2 * M_PI);
    set(cr, fill);
    cairo_fill(cr);
}

// The potential fills the disc from the bottom up.
void gauge(cairo_t* cr, Cell c, double level) {
    disc(cr, c, white);
    cairo_save(cr);
    cairo_arc(cr, c.x, c.y, cellRadius, 0, 2 * M_PI);
    cairo_clip(cr);
    // The level is a share of the height, not of the area. With level 0.55 and the centre at y =
    // 0.45, the blue reaches from 0.59 up to 0.436; the clip trims the rectangle to the disc.
    cairo_rectangle(cr, c.x - cellRadius, c.y + cellRadius - 2 * cellRadius * level, 2 * cellRadius,
                    2 * cellRadius * level);
    set(cr, blue);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Lime lines of slope "/" across a white disc; too fine to show at the smallest size.
void hatched(cairo_t* cr, Cell c, double line, bool small) {
    disc(cr, c, white);
    cairo_save(cr);
    cairo_arc(cr, c.x, c.y, cellRadius, 0, 2 * M_PI);
    cairo_clip(cr);
    set(cr, lime);
    if (small) {
        // Paints the whole clip, which is the disc, in plain lime.
        cairo_paint(cr);
    } else {
        cairo_set_line_width(cr, line);
        // Each line climbs the full height of the disc at 45 degrees, and d shifts it sideways in
        // steps of 0.056. Lines shifted by more than about 0.198 miss the disc, so the range of
        // 0.28 either way leaves no part bare.
        for (double d = -2 * cellRadius; d <= 2 * cellRadius; d += cellRadius / 2.5) {
            cairo_move_to(cr, c.x - cellRadius + d, c.y + cellRadius);
            cairo_line_to(cr, c.x + cellRadius + d, c.y - cellRadius);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void drawIcon(cairo_t* cr, double side) {
    const bool small = side < 24;
    // Lines at least one pixel wide, else they fade out at the small sizes.
    const double line = std::max(0.03, 1.0 / side);
    // From here on lengths are shares of the side, line widths included: 0.03 is 1.44 pixels at
    // 48, while 1/16 is exactly one pixel at 16.
    cairo_scale(cr, side, side);
    sheet(cr, line);
    synapse(cr, fired, resting, line, !small);
    synapse(cr, fired, refractory, line, false);
    synapse(cr, resting, refractory, line, false);
    disc(cr, fired, red);
    outline(cr, fired, line);
    gauge(cr, resting, 0.55);
    outline(cr, resting, line);
    hatched(cr, refractory, line, small);
    outline(cr, refractory, line);
}

bool writePng(const std::string& folder, int side) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, side);
    cairo_destroy(cr);
    const std::string path = folder + "/zellnetz-" + std::to_string(side) + ".png";
    // Cairo keeps an earlier error in the surface, so this one status also reports a surface that
    // could not be created.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok)
        std::fprintf(stderr, "make-icon: cannot write %s\n", path.c_str());
    return ok;
}

// The pixels as 0xAARRGGBB words, not premultiplied, eight to a line.
bool writeWords(const std::string& folder, int side) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, side);
    cairo_destroy(cr);
    // Drawing still pending must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const std::string path = folder + "/zellnetz-" + std::to_string(side) + ".inc";
    std::FILE* out = std::fopen(path.c_str(), "w");
    bool ok = out != nullptr;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; ok && y < side; ++y) {
        // The stride is in bytes and may exceed four times the width, so each row is found through
        // it.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < side; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Cairo stores colours multiplied by alpha; this divides it out, rounding to nearest.
            // With a = 128 and c = 64 it gives (16320 + 64) / 128 = 128. Alpha 0 has no colour to
            // recover and must not divide.
            auto straight = [a](std::uint32_t c) { return a == 0 ? 0 : (c * 255 + a / 2) / a; };
            const std::uint32_t word = a << 24 | straight(p >> 16 & 0xFF) << 16 |
                                       straight(p >> 8 & 0xFF) << 8 | straight(p & 0xFF);
            std::fprintf(out, "0x%08X,%s", static_cast<unsigned>(word), x % 8 == 7 ? "\n" : " ");
        }
    }
    // fclose stands before the old ok so that an opened file is closed in any case, and the null
    // test keeps it from a file that never opened.
    ok = out != nullptr && std::fclose(out) == 0 && ok;
    cairo_surface_destroy(surface);
    if (!ok)
        std::fprintf(stderr, "make-icon: cannot write %s\n", path.c_str());
    return ok;
}

bool writeSvg(const std::string& folder) {
    const std::string path = folder + "/zellnetz.svg";
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), 256, 256);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, 256);
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so the status is asked only afterwards, when
    // it can include write errors.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok)
        std::fprintf(stderr, "make-icon: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon FOLDER\n");
        return 2;
    }
    bool ok = true;
    // The writer is called before ok is tested, so one failure does not keep the other pictures
    // from being written, yet still makes the exit code 1.
    for (int side : {16, 32, 48, 256})
        ok = writePng(argv[1], side) && ok;
    ok = writeWords(argv[1], 48) && ok;
    ok = writeSvg(argv[1]) && ok;
    return ok ? 0 : 1;
}
