// For the end-to-end test of the restart only: the window with a pause while a restart shows its
// indicator, long enough to take a screenshot of it. The program uses it only when the
// environment variable ZELLNETZ_TEST_RESTART_PAUSE_MS gives the pause.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/TForm1.h"

namespace zn {

class SlowRestartForm : public TForm1 {
  public:
    SlowRestartForm(Application& app, Text description, Text schedule,
                    std::chrono::milliseconds pause)
        : TForm1(app, std::move(description), std::move(schedule)), pause_(pause) {}

    void drawNetwork() override {
        if (StaticText10.Visible)
            std::this_thread::sleep_for(pause_);
        TForm1::drawNetwork();
    }

  private:
    std::chrono::milliseconds pause_;
};

}  // namespace zn
