// The program start: the application over the SDL backend, the one window, the message loop.
// With ZELLNETZ_TIMING set, the window's timing figures go to stderr (see bench/window.sh).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <iostream>
#include <memory>

#include "app/TForm1.h"
#include "app/TimedBackend.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Interrupt.h"
#include "platform/sdl/SdlBackend.h"

int main() {
    zn::ignoreFileSizeSignal();
    try {
        // Finding and opening the font needs no display: it goes on while SDL connects to it.
        std::future<std::unique_ptr<zn::Fonts>> fonts =
            std::async(std::launch::async, [] { return std::make_unique<zn::Fonts>(); });
        std::unique_ptr<zn::Backend> backend = std::make_unique<zn::SdlBackend>();
        zn::TimedBackend* timed = nullptr;
        if (std::getenv("ZELLNETZ_TIMING") != nullptr) {
            auto wrapper = std::make_unique<zn::TimedBackend>(std::move(backend), std::cerr);
            timed = wrapper.get();
            backend = std::move(wrapper);
        }
        zn::Application application(std::move(backend), fonts.get());
        application.Initialize();
        zn::TForm1& form = application.CreateForm<zn::TForm1>();
        if (timed)
            form.simulation().pauseClock = timed->pauseClock();
        application.Run();
    } catch (const std::exception& e) {
        // Only the start can fail this way (no display, no font); handlers' failures are
        // reported by the loop.
        std::fprintf(stderr, "zellnetz: %s\n", e.what());
        return 1;
    }
    return 0;
}
