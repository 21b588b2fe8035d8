// How long the SDL backend takes to show the canvas: a full 1280 x 1024 present, the small
// changed box that a cycle typically leaves one after the other, and what such a box costs the
// caller when the update before it has had a cycle's time to finish.
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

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
        zn::WindowOptions options;
        options.title = "present";
        options.client = {0, 0, 1280, 1024};
        backend->openWindow(options);
    } catch (const std::exception&) {
        std::printf("present_full_us: n/a\n");
        std::printf("present_box_us: n/a\n");
        return 0;
    }
    zn::Fonts fonts;
    zn::Canvas canvas(fonts, 1280, 1024);
    backend->presentAll(canvas);
    const double fullUs = microsecondsPerCall(200, [&](int) { backend->presentAll(canvas); });
    auto drawBox = [&](int i) {
        const zn::Rect box{10 + i % 100, 600, 42 + i % 100, 632};
        canvas.fillRect(box, i % 2 ? zn::clRed : zn::clBlue);
        return box;
    };
    const double boxUs =
        microsecondsPerCall(2000, [&](int i) { backend->present(canvas, {drawBox(i)}); });
    std::chrono::duration<double, std::micro> inCaller{};
    constexpr int kPaced = 500;
    for (int i = 0; i < kPaced; ++i) {
        const zn::Rect box = drawBox(i);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto start = std::chrono::steady_clock::now();
        backend->present(canvas, {box});
        inCaller += std::chrono::steady_clock::now() - start;
    }
    backend->pump();  // the last update is done
    std::printf("present_full_us: %.1f us\n", fullUs);
    std::printf("present_box_us: %.1f us\n", boxUs);
    std::printf("present_box_caller_us: %.1f us\n", inCaller.count() / kPaced);
    return 0;
}
