// The window program's start: the command line, the font found while SDL connects to the
// display, the application, the one window and the message loop.
#include "app/main/WindowProgram.h"

#include <cstdio>
#include <exception>
#include <future>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/TForm1.h"
#include "app/main/CommandLine.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Interrupt.h"
#include "platform/sdl/SdlBackend.h"

namespace zn {

int runWindowProgram(int argc, char** argv, const WindowProgram& program) {
    ignoreFileSizeSignal();
    // SIGINT, SIGTERM and SIGHUP end the program as its close button does, with 130, 143 and
    // 129; a second one ends it at once.
    catchInterrupts();
    try {
        ProgramStart start = readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        std::cout << start.out << std::flush;
        std::cerr << start.err << std::flush;
        if (!start.openWindow)
            return start.status;
        // Finding and opening the font needs no display: it goes on while SDL connects to it.
        std::future<std::unique_ptr<Fonts>> fonts =
            std::async(std::launch::async, [] { return std::make_unique<Fonts>(); });
        auto display = std::make_unique<SdlBackend>();
        const SdlBackend& window = *display;
        std::unique_ptr<Backend> backend = std::move(display);
        if (program.wrapBackend)
            backend = program.wrapBackend(std::move(backend));
        Application application(std::move(backend), fonts.get());
        application.Initialize();
        try {
            if (program.makeWindow) {
                program.makeWindow(application, std::move(start.description),
                                   std::move(start.schedule));
            } else {
                application.CreateForm<TForm1>(std::move(start.description),
                                               std::move(start.schedule));
            }
            application.Run();
        } catch (const Interrupted& interrupted) {
            application.close();
            return 128 + interrupted.signal();
        }
        if (window.windowLost()) {
            std::fprintf(stderr, "zellnetz: the window was destroyed from outside\n");
            return 1;
        }
    } catch (const std::exception& e) {
        // Only the start can fail this way (no display, no font); handlers' failures are
        // reported by the loop.
        std::fprintf(stderr, "zellnetz: %s\n", e.what());
        return 1;
    } catch (const Interrupted& interrupted) {
        // A signal while the files were read or the display was opened: nothing to close yet.
        return 128 + interrupted.signal();
    }
    return 0;
}

}  // namespace zn
