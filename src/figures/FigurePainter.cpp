// Cairo calls behind the figures' drawing operations; text goes through Cairo's own font
// selection, which asks fontconfig for the family the window uses.
#include "figures/FigurePainter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace zn::batch {

namespace {

// Turns rectangles, lines, polygons and text into Cairo paths on one context, which is either the
// caller's or one the painter made for itself. Each drawing call sets its own colour, and what it
// sets, line width and font included, holds on the context until changed, so temporary settings
// are put back at the end. Filling or stroking empties the current path, which lets the next shape
// start afresh. Measuring and drawing text share one font setup, so that a layout made from
// measured widths fits what is drawn later.
constexpr const char* fontFamily = "Liberation Sans";

// Cairo keeps every font it looked up, and fontconfig its configuration, until told to let
// go; letting go when the program ends leaves leak checkers only the program's own memory.
void releaseFontsAtExit() {
    // The initialiser of a static local runs once, so however often fonts are set, a single exit
    // handler is registered.
    static const bool registered = [] {
        std::atexit([] {
            // Cairo's caches hold fontconfig objects, so Cairo lets go first and fontconfig shuts
            // down after it.
            cairo_debug_reset_static_data();
            FcFini();
        });
        return true;
    }();
    static_cast<void>(registered);
}

}  // namespace

Painter::Painter(cairo_t* context) : context_(context) {}

// Takes over the caller's references to both the surface and the context; the destructor gives
// them back.
Painter::Painter(cairo_surface_t* surface, cairo_t* context)
    : ownSurface_(surface), context_(context), owner_(true) {}

// One pixel is enough, because text extents depend on the font and not on the size of the surface.
Painter Painter::forMeasuring() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    return Painter(surface, cairo_create(surface));
}

// The source gives up its pointers and its ownership, so the surface and context are released
// once, by the new painter.
Painter::Painter(Painter&& other) noexcept
    : ownSurface_(other.ownSurface_), context_(other.context_), owner_(other.owner_) {
    other.ownSurface_ = nullptr;
    other.context_ = nullptr;
    other.owner_ = false;
}

// The context holds its own reference to the surface, so an owning painter drops two: the context
// and the one from creating the surface.
Painter::~Painter() {
    if (owner_) {
        cairo_destroy(context_);
        cairo_surface_destroy(ownSurface_);
    }
}

// Red sits in the lowest byte, and Cairo wants parts from 0 to 1: 0x0000FF becomes red 1, green 0,
// blue 0.
void Painter::setColour(TColor colour, double alpha) {
    cairo_set_source_rgba(context_, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                          ((colour >> 16) & 0xFF) / 255.0, alpha);
}

void Painter::setFont(double size, bool bold) {
    releaseFontsAtExit();
    cairo_select_font_face(context_, fontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context_, size);
}

void Painter::fillRect(double x, double y, double width, double height, TColor colour,
                       double alpha) {
    setColour(colour, alpha);
    cairo_rectangle(context_, x, y, width, height);
    cairo_fill(context_);
}

void Painter::fillBoxes(const std::vector<Box>& boxes, TColor colour) {
    if (boxes.empty())
        return;
    setColour(colour, 1.0);
    // The boxes gather in one path that is filled once after the loop.
    for (const Box& box : boxes)
        cairo_rectangle(context_, box.x, box.y, box.width, box.height);
    cairo_fill(context_);
}

void Painter::hatchRect(double x, double y, double width, double height, TColor colour,
                        double gap) {
    // Saved so that the clip, the line width and the switched-off smoothing end with this box.
    cairo_save(context_);
    cairo_rectangle(context_, x, y, width, height);
    cairo_clip(context_);
    setColour(colour, 1.0);
    cairo_set_line_width(context_, 1.0);
    // Sharp like the window's hatch in a PNG; an SVG or PDF leaves smoothing to its viewer.
    cairo_set_antialias(context_, CAIRO_ANTIALIAS_NONE);
    // Lines of slope "/" through the box, placed from the figure's origin so neighbouring boxes
    // continue one another's pattern.
    const double first = std::floor((x + y) / gap) * gap;
    // Along a "/" line x + y is constant, and sum is that constant. It runs from the top left
    // corner to the bottom right one, starting at a multiple of gap: with x 10, y 3 and gap 6, the
    // corner's 13 becomes 12.
    for (double sum = first; sum <= x + width + y + height; sum += gap) {
        cairo_move_to(context_, sum - y, y);
        cairo_line_to(context_, sum - (y + height), y + height);
    }
    cairo_stroke(context_);
    cairo_restore(context_);
}

void Painter::line(FigurePoint from, FigurePoint to, TColor colour, double width, bool dashed) {
    setColour(colour, 1.0);
    cairo_set_line_width(context_, width);
    if (dashed) {
        // Five units drawn, three left out.
        const double pattern[] = {5.0, 3.0};
        cairo_set_dash(context_, pattern, 2, 0.0);
    }
    cairo_move_to(context_, from.x, from.y);
    cairo_line_to(context_, to.x, to.y);
    cairo_stroke(context_);
    // Back to solid, since polyline and hatchRect set no dash of their own and would inherit this
    // one.
    cairo_set_dash(context_, nullptr, 0, 0.0);
}

void Painter::polyline(const std::vector<FigurePoint>& points, TColor colour, double width) {
    if (points.empty())
        return;
    setColour(colour, 1.0);
    cairo_set_line_width(context_, width);
    // Round joins keep sharp peaks from growing spikes that reach past the values drawn.
    cairo_set_line_join(context_, CAIRO_LINE_JOIN_ROUND);
    // The loop visits the first point again, which adds only a segment of no length. With Cairo's
    // default line ends a single point therefore leaves no mark.
    cairo_move_to(context_, points.front().x, points.front().y);
    for (const FigurePoint& point : points)
        cairo_line_to(context_, point.x, point.y);
    cairo_stroke(context_);
}

void Painter::fillPolygon(const std::vector<FigurePoint>& points, TColor colour, double alpha) {
    if (points.empty())
        return;
    setColour(colour, alpha);
    cairo_move_to(context_, points.front().x, points.front().y);
    for (const FigurePoint& point : points)
        cairo_line_to(context_, point.x, point.y);
    cairo_close_path(context_);
    cairo_fill(context_);
}

void Painter::disc(FigurePoint centre, double radius, TColor colour) {
    setColour(colour, 1.0);
    // Without a new sub-path, cairo_arc would draw a line from any current point to the start of
    // the circle.
    cairo_new_sub_path(context_);
    cairo_arc(context_, centre.x, centre.y, radius, 0.0, 2.0 * M_PI);
    cairo_fill(context_);
}

void Painter::triangleDown(FigurePoint tip, double size, TColor colour) {
    // y grows downwards, so the two upper corners have the smaller y: a tip at (50, 20) with size
    // 8 gives (46, 12) and (54, 12).
    fillPolygon({tip, {tip.x - size / 2.0, tip.y - size}, {tip.x + size / 2.0, tip.y - size}},
                colour);
}

// Each call saves the state that one unclip() restores, so the two must come in pairs. A clip
// inside another narrows it, and colours or widths set in between are dropped as well.
void Painter::clip(double x, double y, double width, double height) {
    cairo_save(context_);
    cairo_rectangle(context_, x, y, width, height);
    cairo_clip(context_);
}

void Painter::unclip() {
    cairo_restore(context_);
}

void Painter::text(double x, double top, std::string_view utf8, double size, Align align, bool bold,
                   TColor colour) {
    // Cairo needs a terminating zero, which a string_view does not promise.
    const std::string owned(utf8);
    setFont(size, bold);
    cairo_font_extents_t font;
    cairo_font_extents(context_, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(context_, owned.c_str(), &extents);
    // Alignment uses the advance, which counts spaces, rather than the inked width. With x 100 and
    // an advance of 30, centred text starts at 85 and right-aligned text at 70.
    double left = x;
    if (align == Align::centre)
        left = x - extents.x_advance / 2.0;
    else if (align == Align::right)
        left = x - extents.x_advance;
    setColour(colour, 1.0);
    // Cairo places text by its baseline, so the font's ascent is added to get there from the top
    // of the line.
    cairo_move_to(context_, left, top + font.ascent);
    cairo_show_text(context_, owned.c_str());
    // cairo_show_text leaves a current point behind the last glyph; clearing the path keeps it out
    // of the next shape.
    cairo_new_path(context_);
}

void Painter::textUpwards(double x, double centreY, std::string_view utf8, double size,
                          TColor colour) {
    cairo_save(context_);
    cairo_translate(context_, x, centreY);
    // After the quarter turn the text runs up the page and its line height runs to the right, so x
    // is the left edge of the column it fills.
    cairo_rotate(context_, -M_PI / 2.0);
    text(0.0, 0.0, utf8, size, Align::centre, false, colour);
    cairo_restore(context_);
}

// Returns the same advance that text() aligns by, and leaves the measured font selected on the
// context.
double Painter::textWidth(std::string_view utf8, double size, bool bold) {
    const std::string owned(utf8);
    setFont(size, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(context_, owned.c_str(), &extents);
    return extents.x_advance;
}

}  // namespace zn::batch
