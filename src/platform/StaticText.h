// A static-text control: a box on the form filled in its colour, its caption left-aligned in the
// control font, with its own cursor and click and mouse-button events.
#pragma once

#include <functional>
#include <string>

#include "platform/Color.h"
#include "platform/Cursor.h"
#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/Property.h"

namespace zn {

class Form;

// The stored description of a control, as a form creates it.
struct StaticTextInit {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string caption;  // Windows-1252
    TColor color = clSilver;
    TCursor cursor = crDefault;
    bool visible = true;
};

// Registers itself with its form on creation; controls created later lie above earlier ones.
class StaticText {
  public:
    StaticText(Form& owner, const StaticTextInit& init);
    ~StaticText();
    StaticText(const StaticText&) = delete;
    StaticText& operator=(const StaticText&) = delete;

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.width(); }
    int Height() const { return bounds_.height(); }
    const Rect& bounds() const { return bounds_; }

    Property<std::string> Caption;
    Property<TColor> Color;
    // Hiding uncovers the form beneath (it is painted after the handler); showing draws at once.
    Property<bool> Visible;
    Property<TCursor> Cursor;

    std::function<void()> OnClick;
    std::function<void(TMouseButton)> OnMouseDown;

  private:
    Form& owner_;
    Rect bounds_;
};

}  // namespace zn
