// The main window on the headless backend, painted once, with a recording of what the window
// shows at the moments its hooks run; tests drive it with queued events or call its handlers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/TForm1.h"
#include "platform/Application.h"
#include "platform/HeadlessBackend.h"
#include "platform/HeadlessForm.h"

namespace zn::test {

// What the window showed at one hook call.
struct Moment {
    TCursor form = crDefault;
    TCursor neustart = crDefault;      // StaticText9
    TCursor runUntilStop = crDefault;  // StaticText11
    bool indicatorShown = false;       // StaticText10 over "Neustart"
    std::size_t presentedBoxes = 0;    // boxes presented on the backend so far
};

class RecordingForm : public TForm1 {
  public:
    using TForm1::TForm1;

    Moment now() {
        return {Cursor.get(), StaticText9.Cursor.get(), StaticText11.Cursor.get(),
                StaticText10.Visible.get(), presented.size()};
    }

    void drawNetwork() override {
        atDrawNetwork.push_back(now());
        TForm1::drawNetwork();
    }
    void drawCycleNumber() override {
        drawnNumbers.push_back(simulation().cycle);
        TForm1::drawCycleNumber();
    }
    void cycleDone() override {
        atCycleDone.push_back(now());
        if (afterCycle)
            afterCycle();
        TForm1::cycleDone();
    }

    std::vector<Moment> atDrawNetwork;
    std::vector<Moment> atCycleDone;
    std::vector<int> drawnNumbers;
    std::vector<Rect> presented;  // the boxes of every present, in order
    std::function<void()> afterCycle;
};

class WindowTest : public ::testing::Test, protected HeadlessForm<RecordingForm> {
  protected:
    WindowTest() {
        backend->onPresent = [this](const std::vector<Rect>& boxes) {
            form->presented.insert(form->presented.end(), boxes.begin(), boxes.end());
        };
    }

    // The first paint, then no pacing pause, so that long runs stay quick.
    void paintAndUnpace() {
        app->Run();
        unpace();
    }
    void unpace() { form->simulation().settings.speed = -1; }

    Simulation& sim() { return form->simulation(); }
    void keys(const char* text) {
        for (const char* c = text; *c != '\0'; ++c)
            backend->pushKey(*c);
        app->Run();
    }
    void clickAt(int x, int y, TMouseButton button = mbLeft) {
        backend->pushClick(x, y, button);
        app->Run();
    }
};

}  // namespace zn::test
