// The browser backend: the canvas element of the page shows the canvas, the page's key and mouse
// events come in through a queue on the JS side, and a long handler yields to the browser every
// few milliseconds of keep-alives. Only platform/web includes emscripten's headers.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace zn {

class WebBackend : public Backend {
  public:
    // Listens to the page's canvas (Module.canvas) and document.
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The page's size below its header, or the size its address asks for (?size=WxH).
    Rect usableBounds() override;
    void openWindow(const WindowOptions& options) override;
    void setTitle(const std::string& utf8) override;
    void setCursor(TCursor shape) override;
    void present(const Canvas& canvas, const std::vector<Rect>& boxes) override;
    void presentAll(const Canvas& canvas) override;
    // Awaits the page's event queue; the browser runs meanwhile.
    std::optional<Event> nextEvent() override;
    // One turn of the browser's event loop through a MessageChannel, unless the last one ended
    // less than a few milliseconds ago: the browser paints, takes input into the queue and
    // stays responsive, at a cost of tens of microseconds a turn.
    void pump() override;
    std::optional<Point> pointer() override;
    void showError(const std::string& utf8) override;
    // Stops taking input and shows on the page that the program has ended.
    void halt(int code) override;

  private:
    // The canvas element's size; the page's whole presents follow the window's size changes.
    void setSize(int width, int height);
    // The box of the canvas as RGBA bytes, put on the page's canvas at its place.
    void put(const Canvas& canvas, const Rect& box);

    std::vector<std::uint8_t> rgba_;
    std::deque<Event> pending_;
    std::optional<TCursor> shown_;
    int width_ = 0;
    int height_ = 0;
    // When the browser last gave the program back its turn.
    std::chrono::steady_clock::time_point lastYield_{};
};

}  // namespace zn
