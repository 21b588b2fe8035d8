// The timing figures: printed as "name: value unit" lines, the first present with its wall-clock
// time so that a caller can measure from the moment it started the program.
#include "app/TimedBackend.h"

#include <fstream>
#include <string>

namespace zn {

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

TimedBackend::TimedBackend(std::unique_ptr<Backend> inner, std::ostream& out)
    : inner_(std::move(inner)), out_(out) {}

TimedBackend::~TimedBackend() {
    reportMemory();
}

void TimedBackend::present(const Canvas& canvas, const std::vector<Rect>& boxes) {
    const Clock::time_point start = Clock::now();
    inner_->present(canvas, boxes);
    if (running_) {
        ++runPresents_;
        runPresentTime_ += Clock::now() - start;
        for (const Rect& box : boxes)
            runPresentPixels_ += static_cast<long long>(box.width()) * box.height();
    }
}

// The window opens with a present of everything; a change shown before it is not a drawn window.
void TimedBackend::presentAll(const Canvas& canvas) {
    inner_->presentAll(canvas);
    noteFirstPresent();
}

void TimedBackend::noteFirstPresent() {
    if (firstPresented_)
        return;
    firstPresented_ = true;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    out_ << "first_present_epoch_us: "
         << std::chrono::duration_cast<std::chrono::microseconds>(since).count() << " us"
         << std::endl;
}

std::optional<Event> TimedBackend::nextEvent() {
    // The handler of the key that started the run has returned and its drawing is shown.
    if (running_)
        endRun();
    std::optional<Event> event = inner_->nextEvent();
    if (event && event->kind == Event::Key && event->key == 'u') {
        running_ = true;
        runPresents_ = 0;
        runPresentTime_ = {};
        runPresentPixels_ = 0;
        pauses_ = {};
        runStart_ = Clock::now();
    }
    return event;
}

void TimedBackend::endRun() {
    running_ = false;
    const double run = millisecondsSince(runStart_);
    out_ << "run_ms: " << run << " ms" << std::endl;
    out_ << "run_presents: " << runPresents_ << std::endl;
    out_ << "run_present_ms: " << std::chrono::duration<double, std::milli>(runPresentTime_).count()
         << " ms" << std::endl;
    out_ << "run_present_pixels: " << runPresentPixels_ << std::endl;
    // The pauses the run itself made: whatever slows the processor slows them as well.
    out_ << "pacing_ms: " << std::chrono::duration<double, std::milli>(pauses_).count() << " ms"
         << std::endl;
}

void TimedBackend::halt(int code) {
    reportMemory();
    inner_->halt(code);
}

void TimedBackend::reportMemory() {
    if (memoryReported_)
        return;
    memoryReported_ = true;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            out_ << "peak_rss_kb: " << std::stol(line.substr(6)) << " kB" << std::endl;
    }
}

}  // namespace zn
