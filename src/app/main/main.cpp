// The window program: its start (app/main/WindowProgram.h) with the program's one window. With
// ZELLNETZ_TIMING set, the window's timing figures go to stderr (see bench/window.sh).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "app/TForm1.h"
#include "app/TimedBackend.h"
#include "app/TimedForm.h"
#include "app/main/WindowProgram.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    zn::WindowProgram program;
    zn::TimedBackend* timed = nullptr;
    if (std::getenv("ZELLNETZ_TIMING") != nullptr) {
        program.wrapBackend = [&timed](std::unique_ptr<zn::Backend> display) {
            auto wrapper = std::make_unique<zn::TimedBackend>(std::move(display), stderr);
            timed = wrapper.get();
            return std::unique_ptr<zn::Backend>(std::move(wrapper));
        };
        program.makeWindow = [&timed](zn::Application& app, zn::Text description,
                                      zn::Text schedule) -> zn::TForm1& {
            return app.CreateForm<zn::TimedForm>(std::move(description), std::move(schedule),
                                                 *timed);
        };
    }
    return zn::runWindowProgram(argc, argv, program);
}
