// The program start: the command line, the application over the SDL backend, the one window,
// the message loop. With ZELLNETZ_TIMING set, the window's timing figures go to stderr (see
// bench/window.sh).
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/TForm1.h"
#include "app/TimedBackend.h"
#include "app/main/CommandLine.h"
#include "app/main/SlowRestartForm.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Interrupt.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// The pause of a test's slow restart, in milliseconds; none unless the variable holds a number.
std::optional<int> restartPause() {
    const char* text = std::getenv("ZELLNETZ_TEST_RESTART_PAUSE_MS");
    if (text == nullptr)
        return std::nullopt;
    const std::string_view digits(text);
    int ms = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
    if (error != std::errc() || end != digits.data() + digits.size() || ms < 0)
        return std::nullopt;
    return ms;
}

zn::TForm1& createWindow(zn::Application& application, zn::ProgramStart& start) {
    if (const std::optional<int> pause = restartPause()) {
        return application.CreateForm<zn::SlowRestartForm>(std::move(start.description),
                                                           std::move(start.schedule),
                                                           std::chrono::milliseconds(*pause));
    }
    return application.CreateForm<zn::TForm1>(std::move(start.description),
                                              std::move(start.schedule));
}

}  // namespace

int main(int argc, char** argv) {
    zn::ignoreFileSizeSignal();
    zn::ProgramStart start = zn::readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    std::cout << start.out << std::flush;
    std::cerr << start.err << std::flush;
    if (!start.openWindow)
        return start.status;
    try {
        // Finding and opening the font needs no display: it goes on while SDL connects to it.
        std::future<std::unique_ptr<zn::Fonts>> fonts =
            std::async(std::launch::async, [] { return std::make_unique<zn::Fonts>(); });
        std::unique_ptr<zn::Backend> backend = std::make_unique<zn::SdlBackend>();
        zn::TimedBackend* timed = nullptr;
        if (std::getenv("ZELLNETZ_TIMING") != nullptr) {
            auto wrapper = std::make_unique<zn::TimedBackend>(std::move(backend), stderr);
            timed = wrapper.get();
            backend = std::move(wrapper);
        }
        zn::Application application(std::move(backend), fonts.get());
        application.Initialize();
        zn::TForm1& form = createWindow(application, start);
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
