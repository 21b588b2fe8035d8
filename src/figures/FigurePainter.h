// The drawing operations the figures are made of, over a Cairo context: one unit is a pixel in a
// PNG and a point in an SVG or PDF, so one drawing serves every format.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Color.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace zn::batch {

struct FigurePoint {
    double x;
    double y;
};

enum class Align { left, centre, right };

class Painter {
  public:
    // Draws on the context, which stays the caller's.
    explicit Painter(cairo_t* context);
    // A painter on a surface of its own, for measuring text before a figure's size is known.
    static Painter forMeasuring();
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    Painter(Painter&& other) noexcept;
    Painter& operator=(Painter&&) = delete;

    // Colours are the window's words (0x00BBGGRR), so a figure shows a firing in the red the
    // window shows it in.
    void fillRect(double x, double y, double width, double height, TColor colour,
                  double alpha = 1.0);
    struct Box {
        double x;
        double y;
        double width;
        double height;
    };
    // Many boxes as one shape: one path in an SVG or PDF instead of one per box.
    void fillBoxes(const std::vector<Box>& boxes, TColor colour);
    // Backward-diagonal lines every `gap` units inside the box, as the window hatches a
    // refractory cell.
    void hatchRect(double x, double y, double width, double height, TColor colour, double gap);
    void line(FigurePoint from, FigurePoint to, TColor colour, double width, bool dashed = false);
    void polyline(const std::vector<FigurePoint>& points, TColor colour, double width);
    void fillPolygon(const std::vector<FigurePoint>& points, TColor colour, double alpha = 1.0);
    void disc(FigurePoint centre, double radius, TColor colour);
    void triangleDown(FigurePoint tip, double size, TColor colour);

    // Drawing is limited to the box until unclip().
    void clip(double x, double y, double width, double height);
    void unclip();

    // UTF-8 text; `top` is the top of the line (size units tall), x is where `align` puts it.
    void text(double x, double top, std::string_view utf8, double size, Align align = Align::left,
              bool bold = false, TColor colour = clBlack);
    // The same text turned a quarter to the left, centred on (x, centreY), reading upwards.
    void textUpwards(double x, double centreY, std::string_view utf8, double size,
                     TColor colour = clBlack);
    double textWidth(std::string_view utf8, double size, bool bold = false);

  private:
    Painter(cairo_surface_t* surface, cairo_t* context);
    void setColour(TColor colour, double alpha);
    void setFont(double size, bool bold);

    cairo_surface_t* ownSurface_ = nullptr;
    cairo_t* context_;
    bool owner_ = false;
};

}  // namespace zn::batch
