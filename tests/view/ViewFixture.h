// A headless window for the view tests: a canvas of a given client size, the outer size with
// the window frame, and a record of the cursors set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "sim/Simulation.h"
#include "view/NetworkView.h"
#include "view/ViewHooks.h"
#include "view/ViewWindow.h"

namespace zn::test {

class TestWindow : public ViewWindow {
  public:
    TestWindow(int clientWidth, int clientHeight) : canvas_(fonts_, clientWidth, clientHeight) {
        canvas_.Font.Height = 14;
    }

    Canvas& canvas() override { return canvas_; }
    int Width() const override { return canvas_.width() + 16; }
    int Height() const override { return canvas_.height() + 39; }
    void setCursor(TCursor cursor) override { cursors.push_back(cursor); }

    const Canvas& image() const { return canvas_; }
    const Fonts& fonts() const { return fonts_; }

    std::vector<TCursor> cursors;

  private:
    Fonts fonts_;
    Canvas canvas_;
};

// The window, the simulation with the view's hooks, and the view, wired together.
struct ViewRig {
    explicit ViewRig(int clientWidth = 400, int clientHeight = 300)
        : window(clientWidth, clientHeight), simulation(hooks), view(window, simulation) {
        hooks.attach(view);
    }
    ViewRig(int clientWidth, int clientHeight, std::vector<std::string> description)
        : window(clientWidth, clientHeight),
          simulation(hooks, std::move(description), {"."}),
          view(window, simulation) {
        hooks.attach(view);
    }

    Canvas& canvas() { return window.canvas(); }
    TZelle& cell(std::string_view name, int row, int column) {
        TZelle& c = simulation.network.addCell(name);
        c.row = row;
        c.column = column;
        c.s = 50.0;
        c.r = 4;
        return c;
    }
    TSynapse& synapse(TZelle& from, TZelle* to, double w) {
        TSynapse& s = simulation.network.addSynapse(from);
        s.target = to;
        s.w = w;
        s.w0 = w;
        return s;
    }

    TestWindow window;
    ViewHooks hooks;
    Simulation simulation;
    NetworkView view;
};

inline void fill(Canvas& canvas, TColor colour) {
    canvas.fillRect({0, 0, canvas.width(), canvas.height()}, colour);
}

// Pixels of the box [left, right) x [top, bottom) whose colour is not the given one.
inline int countOther(const Canvas& canvas, const Rect& box, TColor colour) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (canvas.Pixels(x, y) != colour)
                ++n;
    return n;
}

inline int countColour(const Canvas& canvas, const Rect& box, TColor colour) {
    return box.width() * box.height() - countOther(canvas, box, colour);
}

// The half-width of row k of a gauge of radius r, worked out by hand from the chord rule.
inline int chordHalfWidth(int r, int k) {
    int d = 0;
    while ((d + 1) * (d + 1) <= r * r - (r - k) * (r - k))
        ++d;
    return d;
}

// 64-bit FNV-1a over the client area's colour words, row by row.
inline std::uint64_t checksum(const Canvas& canvas) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            TColor c = canvas.Pixels(x, y);
            for (int b = 0; b < 4; ++b) {
                h ^= (c >> (8 * b)) & 0xFF;
                h *= 0x100000001b3ULL;
            }
        }
    }
    return h;
}

inline void expectResting(const Canvas& canvas) {
    EXPECT_EQ(canvas.Pen.Color, clBlack);
    EXPECT_EQ(canvas.Pen.Style, psSolid);
    EXPECT_EQ(canvas.Pen.Width, 1);
    EXPECT_EQ(canvas.Brush.Color, clWhite);
    EXPECT_EQ(canvas.Brush.Style, bsSolid);
    EXPECT_EQ(canvas.Font.Color, clBlack);
}

}  // namespace zn::test
