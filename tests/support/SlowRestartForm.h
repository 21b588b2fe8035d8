// For the end-to-end test of the restart only: the window with a pause while a restart shows its
// indicator, long enough to take screenshots of it. The test runs it as zellnetz-slow-restart
// (support/SlowRestartMain.cpp).
#pragma once

#include <chrono>
#include <thread>
#include <utility>

#include "app/TForm1.h"

namespace zn {

class SlowRestartForm : public TForm1 {
  public:
    static constexpr std::chrono::milliseconds pause{4000};

    SlowRestartForm(Application& app, Text description, Text schedule)
        : TForm1(app, std::move(description), std::move(schedule)) {}

    void drawNetwork() override {
        if (StaticText10.Visible)
            std::this_thread::sleep_for(pause);
        TForm1::drawNetwork();
    }
};

}  // namespace zn
