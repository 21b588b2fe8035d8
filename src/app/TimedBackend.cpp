// The timing figures: printed as "name: value unit" lines, the first present with its wall-clock
// time so that a caller can measure from the moment it started the program.
#include "app/TimedBackend.h"

#include <cstdlib>
#include <cstring>

namespace zn {

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

TimedBackend::TimedBackend(std::unique_ptr<Backend> inner, std::FILE* out)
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
    std::fprintf(out_, "first_present_epoch_us: %lld us\n",
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::microseconds>(since).count()));
    std::fflush(out_);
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
    // %g is the default format of a stream's numbers.
    std::fprintf(out_, "run_ms: %g ms\n", run);
    std::fprintf(out_, "run_presents: %ld\n", runPresents_);
    std::fprintf(out_, "run_present_ms: %g ms\n",
                 std::chrono::duration<double, std::milli>(runPresentTime_).count());
    std::fprintf(out_, "run_present_pixels: %lld\n", runPresentPixels_);
    // The pauses the run itself made: whatever slows the processor slows them as well.
    std::fprintf(out_, "pacing_ms: %g ms\n",
                 std::chrono::duration<double, std::milli>(pauses_).count());
    std::fflush(out_);
}

void TimedBackend::halt(int code) {
    reportMemory();
    inner_->halt(code);
}

void TimedBackend::reportMemory() {
    if (memoryReported_)
        return;
    memoryReported_ = true;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            std::fprintf(out_, "peak_rss_kb: %ld kB\n", std::strtol(line + 6, nullptr, 10));
    }
    std::fclose(status);
    std::fflush(out_);
}

}  // namespace zn
