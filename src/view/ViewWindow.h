// What the network view needs of the window it draws on: the canvas, the window's outer size
// (frame and title bar included) and its cursor.
#pragma once

#include "platform/Canvas.h"
#include "platform/Cursor.h"

namespace zn {

class ViewWindow {
  public:
    virtual ~ViewWindow() = default;

    virtual Canvas& canvas() = 0;
    // Outer size: the client area plus 16 pixels of width and 39 of height.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void setCursor(TCursor cursor) = 0;
};

}  // namespace zn
