// The window's layout in pixels (grid, glyphs, top bar, controls, cycle number, banner, the print
// files' rows), the grid mapping and the gauge levels, all free of undefined behaviour for any
// field values.
#pragma once

#include <cstdint>

#include "model/Network.h"
#include "platform/Events.h"
#include "platform/Geometry.h"

namespace zn {

// Positions far off the grid wrap as 32-bit signed arithmetic does.
constexpr std::int32_t wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}
constexpr std::int32_t add32(std::int32_t a, std::int64_t b) {
    return wrap32(static_cast<std::int64_t>(a) + b);
}

// The grid: a cell's centre is at x = gridLeft + column * gridColumnPitch and at
// y = topMargin + row * gridRowPitch.
constexpr int gridLeft = 10;
constexpr int gridColumnPitch = 8;
constexpr int gridRowPitch = 18;

// The radii of a cell's circle, its potential gauge, a synapse's marker and its weight gauge.
constexpr int cellRadius = 16;
constexpr int potentialRadius = 14;
constexpr int markerRadius = 7;
constexpr int weightRadius = 6;
// The full red disc of a cell that has just fired.
constexpr int firedLevel = 28;
// The gauges' scales: a potential of s - 2 fills potentialGaugeRows rows and a weight of s
// weightGaugeRows, s being the threshold of the cell (or of the synapse's target).
constexpr double potentialGaugeRows = 28.0;
constexpr double weightGaugeRows = 12.2;

// A cell's name starts nameLeft plus nameShiftPerCharacter for each character left of its
// centre, and nameAbove above it.
constexpr int nameLeft = 4;
constexpr int nameShiftPerCharacter = 2;
constexpr int nameAbove = 8;

// The ring of a synapse from a cell to itself, as a box around the cell's centre.
constexpr Rect selfSynapseRing{-10, -22, 20, 8};

// The canvas font of every drawing.
constexpr int canvasFontHeight = 14;

// The lime bar along the top, from y = 0 to y = topBarHeight (exclusive), across the window.
constexpr int topBarHeight = 19;

// The controls along the top edge: each a box controlHeight tall at its left edge and width.
struct ControlPlace {
    int left = 0;
    int width = 0;
};
constexpr int controlHeight = 17;
constexpr ControlPlace singleCycleControl{0, 99};      // "Space=Einzelzyklen"
constexpr ControlPlace runControl{112, 93};            // "Simulation bis Stop"
constexpr ControlPlace restartControl{216, 44};        // "Neustart"
constexpr ControlPlace restartBusyControl{216, 46};    // its dashes while the restart works
constexpr ControlPlace stateDumpControl{264, 89};      // "Zustandsausgabe"
constexpr ControlPlace stateDumpBusyControl{264, 88};  // its dashes while the dump is written
constexpr ControlPlace printControl{360, 74};          // "Druckausgabe"
constexpr ControlPlace printBusyControl{360, 73};      // its dashes while the print is written
constexpr ControlPlace logOpenControl{448, 68};        // "Logfile öffnen"
constexpr ControlPlace logActiveControl{448, 63};      // "Logausgabe"
constexpr ControlPlace logCloseControl{512, 83};       // "Logfile schließen"

// The window's place and client size when it is not maximized.
struct WindowPlace {
    int left = 0;
    int top = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};
constexpr WindowPlace restoredWindow{185, 118, 792, 573};

// The cycle number's top-left corner: x = cycleNumberLeft, y = the outer Height less
// cycleNumberAboveBottom.
constexpr int cycleNumberLeft = 1;
constexpr int cycleNumberAboveBottom = 80;

// A restart clears the box from (restartClearFrom, restartClearFrom) to the outer Width and the
// outer Height less restartKeptBottom; the cycle number lies inside it, and the strip below it,
// most of it outside the client area, is left alone.
constexpr int restartClearFrom = 1;
constexpr int restartKeptBottom = 60;

// The network-error banner: its lines from (bannerLeft, bannerTop), bannerLineStep apart.
constexpr int bannerLeft = 300;
constexpr int bannerTop = 300;
constexpr int bannerLineStep = 20;

// The print files take the rows from just below the top bar (the bitmap) or from topMargin (the
// printer raster) down to the outer Height less printBottomAboveHeight, and count their columns
// from the outer Width less printWidthLess.
constexpr int printBottomAboveHeight = 28;
constexpr int printWidthLess = 15;
// The bitmap's width is a whole number of these columns.
constexpr int bitmapColumnMultiple = 16;

Point cellCentre(const TZelle& cell, std::int32_t topMargin);
// Halves of integer sums, truncated toward zero.
Point midpoint(Point a, Point b);
// Top-left corner of a cell's name, centred on the cell.
Point namePosition(const TZelle& cell, std::int32_t topMargin);

// The highest level a gauge of this radius can show: every row up to the top tangent.
constexpr int maxLevel(int radius) {
    return 2 * radius + 1;
}
// Truncates toward zero into 0..maxLevel(radius); NaN counts as 0.
int levelFromReal(double value, int radius);

// Trunc(potentialGaugeRows (p + 2) / s) with p the potential clamped to 0..s.
int potentialLevel(const TZelle& cell);
// Trunc(weightGaugeRows q / s) with q the weight capped at the target's threshold s.
int weightLevel(double weight, const TZelle& target);

}  // namespace zn
