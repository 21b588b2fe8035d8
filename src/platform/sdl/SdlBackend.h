// The SDL2 backend: one window whose surface shows the canvas, its events, system cursors and
// message boxes. The only part of the program that talks to SDL. A signal (catchInterrupts)
// ends its waits: nextEvent() and pump() throw Interrupted.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/BackgroundJob.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_Rect;
struct SDL_Surface;

namespace zn {

class SdlBackend : public Backend {
  public:
    // Throws std::runtime_error when there is no display to open.
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Rect usableBounds() override;
    void openWindow(const WindowOptions& options) override;
    void setTitle(const std::string& utf8) override;
    void setCursor(TCursor shape) override;
    void present(const Canvas& canvas, const std::vector<Rect>& boxes) override;
    void presentAll(const Canvas& canvas) override;
    std::optional<Event> nextEvent() override;
    void pump() override;
    std::optional<Point> pointer() override;
    void showError(const std::string& utf8) override;
    void halt(int code) override;

    // Whether the window was destroyed by another client; then the next event is a close.
    bool windowLost() const;

    // The class of the window (X11's WM_CLASS), as the desktop entry names it.
    static constexpr const char* windowClass = "zellnetz";

  private:
    bool windowManaged() const;
    void setIcon(const IconImage& icon);
    SDL_Surface* lockedSurface();
    static void unlock(SDL_Surface& surface);
    static Rect copyToSurface(const Canvas& canvas, SDL_Surface& surface, const Rect& box);

    bool x11_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* wait_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* shown_ = nullptr;
    // Characters of one text-input event beyond the first wait here.
    std::deque<Event> pending_;
    // SDL waits for the display server at the end of every update. That wait runs here while
    // the next cycle computes; every other call into SDL waits for it first, so SDL is never
    // used by two threads at once.
    std::vector<SDL_Rect> presented_;
    BackgroundJob presenter_;
};

}  // namespace zn
