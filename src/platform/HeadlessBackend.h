// A backend without a display: a fixed screen, an event queue that the caller fills, and a
// record of what the application asked of the window (title, cursor, presents, errors, halt).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace zn {

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(Rect usable = {0, 0, 1280, 1024}) : usable_(usable) {}

    void push(const Event& event) { queue_.push_back(event); }
    void pushKey(char c) { push(Event::keyChar(c)); }
    // A press and release of the button at one point, the pointer moved there first.
    void pushClick(int x, int y, TMouseButton button = mbLeft);
    bool queueEmpty() const { return queue_.empty(); }

    const std::optional<WindowOptions>& window() const { return window_; }
    const std::string& title() const { return title_; }
    TCursor cursor() const { return cursor_; }
    int presents() const { return presents_; }
    // Of those, the presents of the whole canvas.
    int wholePresents() const { return wholePresents_; }
    // Called with the boxes of every present (a whole present gives the whole canvas).
    std::function<void(const std::vector<Rect>&)> onPresent;
    const std::vector<std::string>& errors() const { return errors_; }
    std::optional<int> haltCode() const { return haltCode_; }

    Rect usableBounds() override { return usable_; }
    void openWindow(const WindowOptions& options) override;
    void setTitle(const std::string& utf8) override { title_ = utf8; }
    void setCursor(TCursor shape) override { cursor_ = shape; }
    void present(const Canvas& canvas, const std::vector<Rect>& boxes) override;
    void presentAll(const Canvas& canvas) override;
    std::optional<Event> nextEvent() override;
    void pump() override {}
    std::optional<Point> pointer() override { return pointer_; }
    void showError(const std::string& utf8) override;
    void halt(int code) override { haltCode_ = code; }

  private:
    Rect usable_;
    std::deque<Event> queue_;
    std::optional<WindowOptions> window_;
    std::string title_;
    TCursor cursor_ = crDefault;
    int presents_ = 0;
    int wholePresents_ = 0;
    std::vector<std::string> errors_;
    std::optional<int> haltCode_;
    std::optional<Point> pointer_;
};

}  // namespace zn
