// Times the network drawings of the built-in network on a headless canvas at the outer window
// size 1296 x 1063: the full drawing, the redraw, and one cycle's drawings against the pause.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "sim/Simulation.h"
#include "view/NetworkView.h"
#include "view/ViewHooks.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchWindow : public zn::ViewWindow {
  public:
    explicit BenchWindow(zn::Canvas& canvas) : canvas_(canvas) {}
    zn::Canvas& canvas() override { return canvas_; }
    int Width() const override { return canvas_.width() + 16; }
    int Height() const override { return canvas_.height() + 39; }
    void setCursor(zn::TCursor) override {}

  private:
    zn::Canvas& canvas_;
};

template <typename F>
double medianMicroseconds(int runs, F&& body) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        body();
        const auto end = Clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    zn::Fonts fonts;
    zn::Canvas canvas(fonts, 1280, 1024);
    BenchWindow window(canvas);

    // The drawings of the whole network, on an initialised simulation.
    zn::ViewHooks hooks;
    zn::Simulation simulation(hooks);
    zn::NetworkView view(window, simulation);
    hooks.attach(view);
    simulation.initialise();
    const double drawNetwork = medianMicroseconds(200, [&] { view.drawNetwork(); });
    const double redrawNetwork = medianMicroseconds(200, [&] { view.redrawNetwork(); });

    // One cycle's drawings: the cycles run without drawing, the view draws after each of them.
    zn::ViewHooks silent;
    zn::Simulation cycling(silent);
    zn::NetworkView cycleView(window, cycling);
    cycling.initialise();
    cycleView.setDrawingFont();
    cycleView.drawTopBar();
    cycleView.drawNetwork();
    cycling.settings.speed = -1;
    std::vector<double> times;
    for (int i = 0; i < 1000; ++i) {
        cycling.singleCycle();
        const auto start = Clock::now();
        cycleView.drawCycleView();
        cycleView.drawCycleNumber();
        const auto end = Clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    const double cycleDrawing = times[times.size() / 2];

    cycling.settings.speed = 50;
    const double pause = medianMicroseconds(21, [&] { cycling.pacingPause(); });

    std::printf("draw_network_us: %.1f us\n", drawNetwork);
    std::printf("redraw_network_us: %.1f us\n", redrawNetwork);
    std::printf("cycle_drawing_us: %.1f us\n", cycleDrawing);
    std::printf("cycle_drawing_share: %.4f\n", cycleDrawing / pause);
    return 0;
}
