// Static-text controls: their properties report every change to the form that owns them.
#include "platform/StaticText.h"

#include "platform/Form.h"

namespace zn {

StaticText::StaticText(Form& owner, const StaticTextInit& init)
    : Caption(init.caption, [this] { owner_.controlRedraw(*this); }),
      Color(init.color, [this] { owner_.controlRedraw(*this); }),
      Visible(init.visible, [this] { owner_.controlVisibilityChanged(*this); }),
      Cursor(init.cursor, [this] { owner_.cursorChanged(); }),
      owner_(owner),
      bounds_{init.left, init.top, init.left + init.width, init.top + init.height} {
    owner_.addControl(*this);
}

StaticText::~StaticText() {
    owner_.removeControl(*this);
}

}  // namespace zn
