// What the application needs of a window system: the screen, one window showing the canvas,
// its events, cursors, error reports and the program end. SDL and headless implement it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Cursor.h"
#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/IconImage.h"

namespace zn {

class Canvas;

struct WindowOptions {
    std::string title;  // UTF-8
    Rect client;        // screen coordinates of the client area
    // The client area when the window is not maximized, and its outer position.
    Rect restoredClient;
    Point restoredPosition;
    bool stayOnTop = false;
    // Already placed over the usable bounds; a window manager maximizes it over the restored
    // geometry, which un-maximizing brings back.
    bool maximized = false;
    IconImage icon;  // none when empty
};

class Backend {
  public:
    virtual ~Backend() = default;

    // The part of the screen a maximized window fills, in screen coordinates.
    virtual Rect usableBounds() = 0;
    virtual void openWindow(const WindowOptions& options) = 0;
    virtual void setTitle(const std::string& utf8) = 0;
    virtual void setCursor(TCursor shape) = 0;
    // Shows these boxes of the canvas on the window, in one update. The update may still be on
    // its way when this returns; the next call to the backend waits for it.
    virtual void present(const Canvas& canvas, const std::vector<Rect>& boxes) = 0;
    // Shows the whole canvas: the window was uncovered, resized or just opened. Done when this
    // returns.
    virtual void presentAll(const Canvas& canvas) = 0;
    // The next event, waiting for one; none means no event will ever come (the loop ends).
    virtual std::optional<Event> nextEvent() = 0;
    // Keeps the window alive during a long handler; the events stay queued.
    virtual void pump() = 0;
    // Where the pointer is now, in client coordinates; none when it is outside the window.
    virtual std::optional<Point> pointer() = 0;
    // A failure message to the user (UTF-8).
    virtual void showError(const std::string& utf8) = 0;
    // The program end; a backend that cannot end the process records the code and returns.
    virtual void halt(int code) = 0;
};

}  // namespace zn
