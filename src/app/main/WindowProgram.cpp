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
    ProgramStart start = readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    std::cout << start.out << std::flush;
    std::cerr << start.err << std::flush;
    if (!start.openWindow)
        return start.status;
    try {
        // Finding and opening the font needs no display: it goes on while SDL connects to it.
        std::future<std::unique_ptr<Fonts>> fonts =
            std::async(std::launch::async, [] { return std::make_unique<Fonts>(); });
        std::unique_ptr<Backend> backend = std::make_unique<SdlBackend>();
        if (program.wrapBackend)
            backend = program.wrapBackend(std::move(backend));
        Application application(std::move(backend), fonts.get());
        application.Initialize();
        if (program.makeWindow) {
            program.makeWindow(application, std::move(start.description),
                               std::move(start.schedule));
        } else {
            application.CreateForm<TForm1>(std::move(start.description), std::move(start.schedule));
        }
        application.Run();
    } catch (const std::exception& e) {
        // Only the start can fail this way (no display, no font); handlers' failures are
        // reported by the loop.
        std::fprintf(stderr, "zellnetz: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace zn
