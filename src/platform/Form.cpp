// The form's geometry, its controls' effect on the canvas, and the paint cycle: an invalid area
// is erased, painted by OnPaint under a clip, and the controls are drawn over it again.
#include "platform/Form.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/StaticText.h"

namespace zn {

namespace {

// Size changes, show() and controls that vanish add to invalid_, which paint() later takes in one
// pass, while a control that appears or changes is drawn straight onto the canvas. The canvas also
// holds the boxes of the visible controls as its excluded list, which is rebuilt when that set
// changes. Until show() sets shown_, this code neither collects areas nor draws.
constexpr int controlPpem = Fonts::kControlPpem;

constexpr int restoredLeft = 185;
constexpr int restoredTop = 118;
constexpr int restoredClientWidth = 792;
constexpr int restoredClientHeight = 573;

bool meets(const Rect& a, const Rect& b) {
    // Bounds are exclusive, so boxes that only share an edge do not meet: {0, 0, 10, 10} and {10,
    // 0, 20, 10} intersect in nothing.
    return !a.intersected(b).empty();
}

}  // namespace

Form::Form(Application& app)
    : Caption(std::string(), [this] { app_.formCaptionChanged(*this); }),
      Color(clWhite, [] {}),
      Cursor(crDefault, [this] { cursorChanged(); }),
      app_(app),
      canvas_(app.fonts(), restoredClientWidth, restoredClientHeight) {
    // The canvas already has this size, so setClientSize returns early and only restored_ and
    // clientOrigin_ are set.
    setRestoredBounds(restoredLeft, restoredTop, restoredClientWidth, restoredClientHeight);
}

Form::~Form() = default;

Rect Form::client() const {
    return {clientOrigin_.x, clientOrigin_.y, clientOrigin_.x + canvas_.width(),
            clientOrigin_.y + canvas_.height()};
}

void Form::setWindowState(TWindowState state) {
    state_ = state;
    applyGeometry();
}

void Form::setRestoredBounds(int left, int top, int clientWidth, int clientHeight) {
    // The position is that of the frame, the size that of the client area: 185, 118, 792, 573 is
    // stored as {193, 149, 985, 722}.
    restored_ = {left + frameSide, top + frameTop, left + frameSide + std::max(clientWidth, 0),
                 top + frameTop + std::max(clientHeight, 0)};
    applyGeometry();
}

void Form::applyGeometry() {
    // Maximizing leaves restored_ alone, so wsNormal finds the earlier place again.
    const Rect target = state_ == wsMaximized ? app_.backend().usableBounds() : restored_;
    clientOrigin_ = {target.left, target.top};
    setClientSize(target.width(), target.height());
}

StaticText* Form::controlAt(Point p) const {
    // Later controls are drawn over earlier ones, so the search runs from the back.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->Visible && (*it)->bounds().contains(p.x, p.y))
            return *it;
    }
    return nullptr;
}

TCursor Form::cursorAt(std::optional<Point> p) const {
    if (!p)
        return Cursor;
    if (const StaticText* c = controlAt(*p))
        return c->Cursor;
    return Cursor;
}

void Form::show() {
    if (shown_)
        return;
    shown_ = true;
    invalidate({0, 0, canvas_.width(), canvas_.height()});
}

void Form::setClientSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == canvas_.width() && height == canvas_.height())
        return;
    canvas_.resize(width, height);
    updateExcluded();
    // Every size change repaints the whole client area, growing or shrinking: the drawing
    // depends on the outer size (the cycle number sits 80 rows above the bottom edge).
    invalid_ = {};
    // The old area had to be dropped first: after shrinking it could reach beyond the canvas, and
    // the union would keep that part.
    invalidate({0, 0, width, height});
}

void Form::invalidate(const Rect& area) {
    if (!shown_)
        return;
    // One bounding box is kept, so {0, 0, 10, 10} and {90, 90, 100, 100} together repaint {0, 0,
    // 100, 100}.
    invalid_ = invalid_.united(area.intersected({0, 0, canvas_.width(), canvas_.height()}));
}

void Form::paint() {
    const Rect area = invalid_;
    // Cleared before OnPaint runs, so that what the handler invalidates waits for the next paint.
    invalid_ = {};
    if (area.empty())
        return;
    canvas_.fillRect(area, Color);
    canvas_.setPaintClip(area);
    try {
        if (OnPaint)
            OnPaint();
    } catch (...) {
        // The clip must also go when OnPaint throws, or it would limit later drawing.
        finishPaint(area);
        throw;
    }
    finishPaint(area);
}

void Form::finishPaint(const Rect& area) {
    canvas_.setPaintClip(std::nullopt);
    drawControls(area);
}

void Form::addControl(StaticText& control) {
    // Only the address is kept, so a control must be removed before it is destroyed.
    controls_.push_back(&control);
    if (control.Visible) {
        updateExcluded();
        if (shown_)
            drawControls(control.bounds());
    }
}

void Form::removeControl(StaticText& control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
    if (control.Visible) {
        updateExcluded();
        invalidate(control.bounds());
    }
}

void Form::controlRedraw(StaticText& control) {
    if (shown_ && control.Visible)
        drawControls(control.bounds());
}

void Form::controlVisibilityChanged(StaticText& control) {
    updateExcluded();
    if (control.Visible) {
        if (shown_)
            drawControls(control.bounds());
    } else {
        invalidate(control.bounds());
    }
    cursorChanged();
}

void Form::cursorChanged() {
    app_.updateCursor();
}

void Form::updateExcluded() {
    std::vector<Rect> rects;
    for (const StaticText* c : controls_) {
        if (c->Visible)
            rects.push_back(c->bounds());
    }
    canvas_.setExcluded(std::move(rects));
}

void Form::drawControls(const Rect& area) {
    // Drawing a control may cover those above it, so its box joins the list. With area {0, 0, 10,
    // 10}, a box {5, 0, 20, 10} is drawn, and then a later {15, 0, 30, 10} too, though it misses
    // the area.
    std::vector<Rect> drawn{area};
    for (StaticText* c : controls_) {
        if (!c->Visible)
            continue;
        const Rect box = c->bounds();
        if (std::none_of(drawn.begin(), drawn.end(), [&](const Rect& r) { return meets(r, box); }))
            continue;
        canvas_.fillRect(box.intersected({0, 0, canvas_.width(), canvas_.height()}), c->Color);
        canvas_.drawCaption(box, c->Caption.get(), controlPpem, clBlack);
        drawn.push_back(box);
    }
}

}  // namespace zn
