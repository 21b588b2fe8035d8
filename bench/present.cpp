// How long the SDL backend takes to show the canvas: a full 1280 x 1024 present, and the small
// changed box that a cycle typically leaves.
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/sdl/SdlBackend.h"

namespace {

template <class F>
double microsecondsPerCall(int calls, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f(i);
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / calls;
}

}  // namespace

int main() {
    std::unique_ptr<zn::SdlBackend> backend;
    try {
        backend = std::make_unique<zn::SdlBackend>();
        backend->openWindow({"present", {0, 0, 1280, 1024}, false});
    } catch (const std::exception&) {
        std::printf("present_full_us: n/a\n");
        std::printf("present_box_us: n/a\n");
        return 0;
    }
    zn::Fonts fonts;
    zn::Canvas canvas(fonts, 1280, 1024);
    const zn::Rect full{0, 0, 1280, 1024};
    backend->present(canvas, {full});
    const double fullUs = microsecondsPerCall(200, [&](int) { backend->present(canvas, {full}); });
    const double boxUs = microsecondsPerCall(2000, [&](int i) {
        const zn::Rect box{10 + i % 100, 600, 42 + i % 100, 632};
        canvas.fillRect(box, i % 2 ? zn::clRed : zn::clBlue);
        backend->present(canvas, {box});
    });
    std::printf("present_full_us: %.1f us\n", fullUs);
    std::printf("present_box_us: %.1f us\n", boxUs);
    return 0;
}
