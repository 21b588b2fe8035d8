// The browser backend: the canvas element of the page shows the canvas, the page's key and mouse
// events and the commands of its own controls come in through a queue on the JS side, and a long
// handler yields to the browser once a picture of a run is due. Only platform/web includes
// emscripten's headers.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/ChangedArea.h"

namespace zn {

class WebBackend : public Backend {
  public:
    // Listens to the page's canvas (Module.canvas) and document.
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The page's room below its header less what the page keeps beside and under the canvas for
    // its own elements, or the size its address asks for (?size=WxH).
    Rect usableBounds() override;
    void openWindow(const WindowOptions& options) override;
    void setTitle(const std::string& utf8) override;
    void setCursor(TCursor shape) override;
    // The boxes go to the page when the browser next gets its turn (a yield, a wait for input,
    // the end): the browser shows the canvas only then, and a turn's presents cost one put per
    // box they changed, whereas each present would cost one per box of its own.
    void present(const Canvas& canvas, const std::vector<Rect>& boxes) override;
    // Shows the whole canvas at once.
    void presentAll(const Canvas& canvas) override;
    // Awaits the page's event queue; the browser runs meanwhile.
    std::optional<Event> nextEvent() override;
    // One turn of the browser's event loop through a MessageChannel once the browser is due to
    // paint the run's next picture (and never more often than every few milliseconds): the browser
    // paints, takes input into the queue and stays responsive, and the turns it would spend
    // on nothing but the program's own messages are saved.
    void pump() override;
    std::optional<Point> pointer() override;
    void showError(const std::string& utf8) override;
    // Stops taking input and shows on the page that the program has ended.
    void halt(int code) override;

  private:
    // The canvas element's size; the page's whole presents follow the window's size changes.
    void setSize(int width, int height);
    // The box of the canvas as RGBA bytes into the staged picture, to be put on the page.
    void stage(const Canvas& canvas, const Rect& box);
    // Puts the staged boxes on the page's canvas.
    void flush();

    // The canvas as last presented, as RGBA bytes; the page's canvas lacks only its boxes in
    // staged_.
    std::vector<std::uint8_t> rgba_;
    int stagedWidth_ = 0;
    int stagedHeight_ = 0;
    ChangedArea staged_;
    std::vector<std::uint8_t> packed_;  // one staged box's pixels, row after row
    std::deque<Event> pending_;
    std::optional<TCursor> shown_;
    int width_ = 0;
    int height_ = 0;
    // When the browser last gave the program back its turn.
    std::chrono::steady_clock::time_point lastYield_{};
};

}  // namespace zn
