// The window program's start, shared by zellnetz and the builds of it that tests run: the command
// line, the application over the SDL backend, the one window, the message loop.
#pragma once

#include <functional>
#include <memory>

#include "model/Text.h"

namespace zn {

class Application;
class Backend;
class TForm1;

// What a build of the window program chooses; left empty, each is the plain program's.
struct WindowProgram {
    // Wraps the display's backend.
    std::function<std::unique_ptr<Backend>(std::unique_ptr<Backend>)> wrapBackend;
    // Makes the one window over the texts the command line chose.
    std::function<TForm1&(Application&, Text description, Text schedule)> makeWindow;
};

// Runs the program on its arguments (the program's name first); returns its exit status.
int runWindowProgram(int argc, char** argv, const WindowProgram& program);

}  // namespace zn
