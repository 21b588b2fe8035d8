// zellnetz-slow-restart: the window program whose restart pauses while it shows its indicator,
// for the end-to-end test that looks at the window during a restart.
#include <utility>

#include "app/main/WindowProgram.h"
#include "platform/Application.h"
#include "support/SlowRestartForm.h"

int main(int argc, char** argv) {
    zn::WindowProgram program;
    program.makeWindow = [](zn::Application& app, zn::Text description,
                            zn::Text schedule) -> zn::TForm1& {
        return app.CreateForm<zn::SlowRestartForm>(std::move(description), std::move(schedule));
    };
    return zn::runWindowProgram(argc, argv, program);
}
