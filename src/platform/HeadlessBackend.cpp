// The headless backend: events come from its queue, errors go to stderr, nothing is shown.
#include "platform/HeadlessBackend.h"

#include <iostream>

#include "platform/Canvas.h"

namespace zn {

// Pushed events wait in a queue until nextEvent hands them out in order, and what the application
// asks for is kept in fields and counters for the caller to read. A click is queued as three
// separate events.
void HeadlessBackend::pushClick(int x, int y, TMouseButton button) {
    push(Event::mouseMove(x, y));
    push(Event::mouseDown(x, y, button));
    push(Event::mouseUp(x, y, button));
}

void HeadlessBackend::openWindow(const WindowOptions& options) {
    window_ = options;
    title_ = options.title;
}

void HeadlessBackend::present(const Canvas&, const std::vector<Rect>& boxes) {
    ++presents_;
    if (onPresent)
        onPresent(boxes);
}

void HeadlessBackend::presentAll(const Canvas& canvas) {
    // A whole present counts in both totals: one presentAll and two present calls give 3 and 1.
    ++presents_;
    ++wholePresents_;
    if (onPresent)
        onPresent({{0, 0, canvas.width(), canvas.height()}});
}

std::optional<Event> HeadlessBackend::nextEvent() {
    if (queue_.empty())
        return std::nullopt;
    const Event event = queue_.front();
    queue_.pop_front();
    switch (event.kind) {
        case Event::MouseDown:
        case Event::MouseUp:
        case Event::MouseMove:
            // The pointer moves when an event is taken, not when it is pushed, so pointer()
            // ignores mouse events still queued.
            pointer_ = event.at;
            break;
        default:
            break;
    }
    return event;
}

void HeadlessBackend::showError(const std::string& utf8) {
    errors_.push_back(utf8);
    std::cerr << "error: " << utf8 << '\n';
}

}  // namespace zn
