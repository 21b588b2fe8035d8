// The glyphs every drawing of the network is made of: circle, gauge, name and top bar.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "view/NetworkView.h"

namespace zn {

NetworkView::NetworkView(ViewWindow& window, Simulation& simulation)
    : window_(window), simulation_(simulation) {}

Point NetworkView::centre(const TZelle& cell) const {
    return cellCentre(cell, simulation_.settings.topMargin);
}

void NetworkView::drawCircle(std::int32_t x, std::int32_t y, std::int32_t radius) {
    canvas().Ellipse(add32(x, -radius), add32(y, -radius), add32(x, radius), add32(y, radius));
}

void NetworkView::drawGauge(std::int32_t x, std::int32_t y, int level, int radius, int oldLevel,
                            TColor colour) {
    const int top = maxLevel(radius);
    level = std::clamp(level, 0, top);
    oldLevel = std::clamp(oldLevel, 0, top);
    Canvas& c = canvas();
    int from = level;
    int to = oldLevel;
    if (oldLevel < level) {
        c.Pen.Color = colour;
        c.Pen.Style = psSolid;
        from = oldLevel;
        to = level;
    } else {
        // Falling: the rows above the new level go back to the white of the disc.
        c.Pen.Color = clWhite;
    }
    // Row 2r + 1 lies outside the disc: a full gauge ends at the top tangent, row 2r.
    for (int k = from; k < to && k <= 2 * radius; ++k) {
        const int yk = add32(y, radius - k);
        const int across = radius * radius - (radius - k) * (radius - k);
        const int d = static_cast<int>(std::sqrt(static_cast<double>(across)));
        c.MoveTo(add32(x, -d), yk);
        c.LineTo(add32(x, d), yk);
    }
}

void NetworkView::drawName(const TZelle& cell) {
    const Point at = namePosition(cell, simulation_.settings.topMargin);
    canvas().TextOut(at.x, at.y, cell.name());
}

void NetworkView::drawTopBar() {
    Canvas& c = canvas();
    c.Pen.Color = clLime;
    c.Brush.Color = clLime;
    c.Rectangle(0, 0, window_.Width(), topBarHeight);
    c.Pen.Color = clBlack;
    c.Brush.Color = clWhite;
}

void NetworkView::drawNetError() {
    static constexpr std::string_view stars =
        "********************************************************************";
    static constexpr std::string_view lines[] = {stars, "Netzfehler:", "Simulation abgebrochen,",
                                                 "Details siehe Protokolldatei", stars};
    int y = bannerTop;
    for (std::string_view line : lines) {
        canvas().TextOut(bannerLeft, y, line);
        y += bannerLineStep;
    }
}

void NetworkView::setDrawingFont() {
    canvas().Font.Height = canvasFontHeight;
}

}  // namespace zn
