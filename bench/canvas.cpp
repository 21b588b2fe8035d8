// Canvas hot paths on a 1280 x 1024 canvas: a radius-16 cell circle with the resting pen and
// brush, and a three-character name at height 14.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/Canvas.h"
#include "platform/Fonts.h"

namespace {

template <typename F>
double nanosecondsPerCall(F&& call) {
    using Clock = std::chrono::steady_clock;
    // Warm the caches (ellipse rows, glyphs) and the branch predictors first.
    for (int i = 0; i < 1000; ++i)
        call(i);
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        constexpr int kCalls = 20000;
        const auto start = Clock::now();
        for (int i = 0; i < kCalls; ++i)
            call(i);
        const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
        best = std::min(best, spent.count() / kCalls);
    }
    return best;
}

}  // namespace

int main() {
    zn::Fonts fonts;
    zn::Canvas canvas(fonts, 1280, 1024);
    canvas.Font.Height = 14;
    // The visible controls along the top, as the window has them.
    canvas.setExcluded({{0, 0, 99, 17}, {112, 0, 205, 17}, {216, 0, 260, 17}});

    const double ellipse = nanosecondsPerCall([&](int i) {
        const int x = 40 + (i % 60) * 16;
        const int y = 60 + (i / 60 % 40) * 18;
        canvas.Ellipse(x - 16, y - 16, x + 16, y + 16);
    });
    const double text = nanosecondsPerCall([&](int i) {
        const int x = 40 + (i % 60) * 16;
        const int y = 60 + (i / 60 % 40) * 18;
        canvas.TextOut(x - 10, y - 8, "AA0");
    });
    canvas.takeChanged();

    std::printf("ellipse16_ns: %.1f ns\n", ellipse);
    std::printf("textout3_ns: %.1f ns\n", text);
    return 0;
}
