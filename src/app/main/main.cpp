// The program start: the application over the SDL backend, the one window, the message loop.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/TForm1.h"
#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"

int main() {
    try {
        zn::Application application(std::make_unique<zn::SdlBackend>());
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
