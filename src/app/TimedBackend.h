// A backend wrapper that times the window for the benchmark: the first presentation, each run
// until stop against the pacing pauses it contains, and the peak memory, printed to a stream.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/Backend.h"

namespace zn {

// Passes everything through unchanged; it only looks at the times of presents and key events.
class TimedBackend : public Backend {
  public:
    // Writes its lines to out (a stream of stdio, which the browser build has without iostream).
    TimedBackend(std::unique_ptr<Backend> inner, std::FILE* out);
    ~TimedBackend() override;

    Rect usableBounds() override { return inner_->usableBounds(); }
    void openWindow(const WindowOptions& options) override { inner_->openWindow(options); }
    void setTitle(const std::string& utf8) override { inner_->setTitle(utf8); }
    void setCursor(TCursor shape) override { inner_->setCursor(shape); }
    void present(const Canvas& canvas, const std::vector<Rect>& boxes) override;
    void presentAll(const Canvas& canvas) override;
    std::optional<Event> nextEvent() override;
    void pump() override { inner_->pump(); }
    std::optional<Point> pointer() override { return inner_->pointer(); }
    void showError(const std::string& utf8) override { inner_->showError(utf8); }
    void halt(int code) override;

    // The time of one pacing pause of the simulation (TimedForm measures them).
    void addPause(std::chrono::steady_clock::duration pause) { pauses_ += pause; }

  private:
    using Clock = std::chrono::steady_clock;

    // Ends the timing of a run: its wall time, its presents and, for comparison, the time of
    // as many pacing pauses as it had cycles.
    void endRun();
    // The wall-clock time of the first present, once it is on the window.
    void noteFirstPresent();
    void reportMemory();

    std::unique_ptr<Backend> inner_;
    std::FILE* out_;
    bool firstPresented_ = false;
    bool running_ = false;
    Clock::time_point runStart_;
    long runPresents_ = 0;
    Clock::duration runPresentTime_{};
    long long runPresentPixels_ = 0;
    Clock::duration pauses_{};
    bool memoryReported_ = false;
};

}  // namespace zn
