// The program start: the application over the SDL backend, the one window, the message loop.
// With ZELLNETZ_TIMING set, the window's timing figures go to stderr (see bench/window.sh).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

#include "app/TForm1.h"
#include "app/TimedBackend.h"
#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"

int main() {
    try {
        std::unique_ptr<zn::Backend> backend = std::make_unique<zn::SdlBackend>();
        if (std::getenv("ZELLNETZ_TIMING") != nullptr)
            backend = std::make_unique<zn::TimedBackend>(std::move(backend), std::cerr);
        zn::Application application(std::move(backend));
        application.Initialize();
        application.CreateForm<zn::TForm1>();
        application.Run();
    } catch (const std::exception& e) {
        // Only the start can fail this way; handlers' failures are reported by the loop.
        std::fprintf(stderr, "zellnetz: %s\n", e.what());
        return 1;
    }
    return 0;
}
