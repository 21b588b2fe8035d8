// The SDL2 backend: one window whose surface shows the canvas, its events, system cursors and
// message boxes. The only part of the program that talks to SDL.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/Backend.h"

struct SDL_Window;
struct SDL_Cursor;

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
    std::optional<Event> nextEvent() override;
    void pump() override;
    std::optional<Point> pointer() override;
    void showError(const std::string& utf8) override;
    void halt(int code) override;

  private:
    // Copies the part of the box inside the surface onto it; false when nothing was copied.
    bool copyToSurface(const Canvas& canvas, const Rect& box, Rect& copied);

    SDL_Window* window_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* wait_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* shown_ = nullptr;
    // Characters of one text-input event beyond the first wait here.
    std::deque<Event> pending_;
};

}  // namespace zn
