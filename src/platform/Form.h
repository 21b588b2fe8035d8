// The form: one window with its caption, geometry, colour and cursor, the canvas that is its
// client area, the static-text controls on it, its events and the area still to be painted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Cursor.h"
#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/IconImage.h"
#include "platform/Property.h"

namespace zn {

class Application;
class StaticText;

enum TWindowState { wsNormal, wsMaximized };

class Form {
  public:
    // The frame around the client area: left, right and bottom, and the top with the title bar.
    static constexpr int frameSide = 8;
    static constexpr int frameTop = 31;

    explicit Form(Application& app);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Property<std::string> Caption;  // Windows-1252
    Property<TColor> Color;         // what invalid areas are erased to before a paint
    Property<TCursor> Cursor;       // over the client area outside the controls

    std::function<void()> OnPaint;
    std::function<void()> OnClick;
    std::function<void(char)> OnKeyPress;
    std::function<void()> OnClose;
    // A command from around the window (the page's controls and scripts): handled between the
    // events as a key is, and painted and presented after it alike.
    std::function<void()> OnCommand;

    zn::Canvas& Canvas() { return canvas_; }
    const zn::Canvas& Canvas() const { return canvas_; }

    // Outer size and position (frame and title bar included), and the client size.
    int Width() const { return ClientWidth() + 2 * frameSide; }
    int Height() const { return ClientHeight() + frameTop + frameSide; }
    int Left() const { return client().left - frameSide; }
    int Top() const { return client().top - frameTop; }
    int ClientWidth() const { return canvas_.width(); }
    int ClientHeight() const { return canvas_.height(); }
    // The client area in screen coordinates.
    Rect client() const;
    bool onClient(Point p) const {
        return p.x >= 0 && p.y >= 0 && p.x < ClientWidth() && p.y < ClientHeight();
    }

    TWindowState WindowState() const { return state_; }
    void setWindowState(TWindowState state);
    // Outer position and client size of the window when it is not maximized.
    void setRestoredBounds(int left, int top, int clientWidth, int clientHeight);
    // The client area of the window when it is not maximized, in screen coordinates.
    Rect restoredClient() const { return restored_; }
    bool StayOnTop() const { return stayOnTop_; }
    void setStayOnTop(bool on) { stayOnTop_ = on; }
    // The window's own icon; it reaches the window system when the window opens.
    const IconImage& Icon() const { return icon_; }
    void setIcon(IconImage icon) { icon_ = std::move(icon); }

    Application& application() { return app_; }
    const std::vector<StaticText*>& controls() const { return controls_; }
    // The topmost visible control at a client point.
    StaticText* controlAt(Point p) const;
    // The cursor shape shown with the pointer at p: the control's there, else the form's.
    TCursor cursorAt(std::optional<Point> p) const;

    // Platform side: showing, size changes and the paint cycle.
    bool shown() const { return shown_; }
    void show();
    // A new client size; the whole client area is painted after the current handler.
    void setClientSize(int width, int height);
    void invalidate(const Rect& area);
    bool needsPaint() const { return !invalid_.empty(); }
    // Erases the invalid area to Color, runs OnPaint clipped to it, then draws the controls over
    // it again. What OnPaint throws comes out after that.
    void paint();

    // Control side, called by the controls' properties.
    void addControl(StaticText& control);
    void removeControl(StaticText& control);
    void controlRedraw(StaticText& control);
    void controlVisibilityChanged(StaticText& control);
    void cursorChanged();

  private:
    void applyGeometry();
    void updateExcluded();
    // Draws every visible control that meets the area, and those above them, in creation order.
    void drawControls(const Rect& area);
    void finishPaint(const Rect& area);

    Application& app_;
    zn::Canvas canvas_;
    Rect restored_;       // client area in screen coordinates
    Point clientOrigin_;  // where the client area is on the screen now
    TWindowState state_ = wsNormal;
    bool stayOnTop_ = false;
    IconImage icon_;
    bool shown_ = false;
    Rect invalid_;
    std::vector<StaticText*> controls_;
};

}  // namespace zn
