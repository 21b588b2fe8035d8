// The SDL2 backend: the canvas is copied into the window surface and only the changed boxes are
// updated, on a helper thread; without a window manager the window is placed by hand, since then
// nothing maximizes it.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Interrupt.h"
#include "platform/TextInput.h"
#include "platform/sdl/X11Display.h"

namespace zn {

namespace {

std::optional<TMouseButton> buttonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return mbLeft;
        case SDL_BUTTON_RIGHT:
            return mbRight;
        case SDL_BUTTON_MIDDLE:
            return mbMiddle;
        default:
            return std::nullopt;
    }
}

// Keys that type a control character, which SDL does not deliver as text.
std::optional<char> controlCharOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return '\r';
        case SDLK_ESCAPE:
            return '\x1B';
        case SDLK_BACKSPACE:
            return '\b';
        case SDLK_TAB:
            return '\t';
        default:
            return std::nullopt;
    }
}

// How long a wait for an event may go on before a signal is looked for.
constexpr int signalWaitMilliseconds = 50;

std::uint32_t* surfaceRow(SDL_Surface& surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface.pixels) +
                                            static_cast<std::size_t>(y) * surface.pitch);
}

}  // namespace

SdlBackend::SdlBackend() {
    // Without this the surface is presented through OpenGL: several times slower, and a broken
    // OpenGL takes the program down with it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The program's own handlers answer SIGINT and SIGTERM (platform/Interrupt.h); SDL's would
    // turn them into a quit event that a long handler never sees.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's class, which the desktop entry names (StartupWMClass), unless the user set
    // another.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass, 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start the display: ") + SDL_GetError());
    }
    // SDL falls back to a driver without a screen when there is no display; a window there
    // would be invisible, so that counts as no display unless it was asked for.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!SDL_getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
        SDL_Quit();
        throw std::runtime_error("no display to open the window on");
    }
    x11_ = driver == "x11";
    if (x11_)
        endProgramWhenDisplayLost();
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    wait_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
}

SdlBackend::~SdlBackend() {
    presenter_.wait();
    // SDL hides a window before it destroys it and waits for the display to say it is hidden,
    // which a window that is gone never is: that one is left to the end of the process.
    if (windowLost())
        return;
    if (window_)
        SDL_DestroyWindow(window_);
    for (SDL_Cursor* c : {arrow_, wait_, hand_}) {
        if (c)
            SDL_FreeCursor(c);
    }
    SDL_Quit();
}

Rect SdlBackend::usableBounds() {
    presenter_.wait();
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) {
        throw std::runtime_error(std::string("cannot read the screen size: ") + SDL_GetError());
    }
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

void SdlBackend::openWindow(const WindowOptions& options) {
    presenter_.wait();
    // Shown only once the icon is set, so that the window system has it from the start.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (options.stayOnTop)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    Rect client = options.client;
    Point at{client.left, client.top};
    if (options.maximized) {
        flags |= SDL_WINDOW_MAXIMIZED | SDL_WINDOW_RESIZABLE;
        // A window manager maximizes the window over its restored geometry, which it gives back
        // when the window is restored; the size change that follows repaints the network.
        // Without one the flag does nothing and the placement over the usable bounds counts.
        if (windowManaged()) {
            client = options.restoredClient;
            at = options.restoredPosition;
        }
    }
    window_ = SDL_CreateWindow(options.title.c_str(), at.x, at.y, std::max(client.width(), 1),
                               std::max(client.height(), 1), flags);
    if (!window_) {
        throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    }
    if (!options.icon.empty())
        setIcon(options.icon);
    if (x11_)
        noteWhenWindowDestroyed(window_);
    SDL_ShowWindow(window_);
}

bool SdlBackend::windowManaged() const {
    return !x11_ || windowManagerRunning();
}

// SDL copies the pixels; a picture it cannot take leaves the window without an icon.
void SdlBackend::setIcon(const IconImage& icon) {
    // SDL only reads the pixels, but takes them through a pointer that could write.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.argb.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void SdlBackend::setTitle(const std::string& utf8) {
    presenter_.wait();
    if (window_)
        SDL_SetWindowTitle(window_, utf8.c_str());
}

void SdlBackend::setCursor(TCursor shape) {
    presenter_.wait();
    SDL_Cursor* c = shape == crHourGlass ? wait_ : shape == crHandPoint ? hand_ : arrow_;
    if (!c || c == shown_)
        return;
    shown_ = c;
    SDL_SetCursor(c);
}

// The window surface, locked for writing where SDL needs that.
SDL_Surface* SdlBackend::lockedSurface() {
    // Asked for each time: SDL hands back the same surface until the size changes.
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0))
        return nullptr;
    return surface;
}

void SdlBackend::unlock(SDL_Surface& surface) {
    if (SDL_MUSTLOCK(&surface))
        SDL_UnlockSurface(&surface);
}

// Copies the part of the box inside the surface onto it; the copied part, empty when none.
Rect SdlBackend::copyToSurface(const Canvas& canvas, SDL_Surface& surface, const Rect& box) {
    const Rect area = box.intersected(
        {0, 0, std::min(canvas.width(), surface.w), std::min(canvas.height(), surface.h)});
    if (area.empty())
        return area;
    const std::uint32_t* src =
        canvas.data() + static_cast<std::size_t>(area.top) * canvas.width() + area.left;
    if (surface.format->format == SDL_PIXELFORMAT_RGB888) {
        for (int y = area.top; y < area.bottom; ++y, src += canvas.width())
            std::copy(src, src + area.width(), surfaceRow(surface, y) + area.left);
    } else {
        auto* dst = static_cast<Uint8*>(surface.pixels) +
                    static_cast<std::size_t>(area.top) * surface.pitch +
                    static_cast<std::size_t>(area.left) * surface.format->BytesPerPixel;
        SDL_ConvertPixels(area.width(), area.height(), SDL_PIXELFORMAT_RGB888, src,
                          canvas.width() * 4, surface.format->format, dst, surface.pitch);
    }
    return area;
}

// One update for all the boxes: the window system is waited for once, not once per box, and
// not by the caller.
void SdlBackend::present(const Canvas& canvas, const std::vector<Rect>& boxes) {
    // The display server may still be reading the surface for the last update.
    presenter_.wait();
    SDL_Surface* surface = lockedSurface();
    if (!surface)
        return;
    presented_.clear();
    for (const Rect& box : boxes) {
        const Rect area = copyToSurface(canvas, *surface, box);
        if (!area.empty())
            presented_.push_back({area.left, area.top, area.width(), area.height()});
    }
    unlock(*surface);
    if (presented_.empty())
        return;
    presenter_.start([this] {
        SDL_UpdateWindowSurfaceRects(window_, presented_.data(),
                                     static_cast<int>(presented_.size()));
    });
}

// The window lost what it showed (or never had it): everything is copied and sent.
void SdlBackend::presentAll(const Canvas& canvas) {
    presenter_.wait();
    SDL_Surface* surface = lockedSurface();
    if (!surface)
        return;
    copyToSurface(canvas, *surface, {0, 0, canvas.width(), canvas.height()});
    unlock(*surface);
    SDL_UpdateWindowSurface(window_);
}

std::optional<Event> SdlBackend::nextEvent() {
    presenter_.wait();
    while (pending_.empty()) {
        throwIfInterrupted();
        if (windowLost())
            return Event::close();
        // SDL's wait goes on through a signal, so it is cut into short waits.
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, signalWaitMilliseconds) == 0)
            continue;
        switch (e.type) {
            case SDL_QUIT:
                pending_.push_back(Event::close());
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        pending_.push_back(Event::close());
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        pending_.push_back(Event::expose());
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        pending_.push_back(Event::resize(e.window.data1, e.window.data2));
                        break;
                    default:
                        break;
                }
                break;
            case SDL_TEXTINPUT:
                for (char c : utf8ToCp1252(e.text.text))
                    pending_.push_back(Event::keyChar(c));
                break;
            case SDL_KEYDOWN:
                if (const auto c = controlCharOf(e.key.keysym.sym)) {
                    pending_.push_back(Event::keyChar(*c));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (const auto b = buttonOf(e.button.button)) {
                    pending_.push_back(e.type == SDL_MOUSEBUTTONDOWN
                                           ? Event::mouseDown(e.button.x, e.button.y, *b)
                                           : Event::mouseUp(e.button.x, e.button.y, *b));
                }
                break;
            case SDL_MOUSEMOTION:
                pending_.push_back(Event::mouseMove(e.motion.x, e.motion.y));
                break;
            default:
                break;
        }
    }
    const Event event = pending_.front();
    pending_.pop_front();
    return event;
}

void SdlBackend::pump() {
    presenter_.wait();
    SDL_PumpEvents();
    throwIfInterrupted();
}

bool SdlBackend::windowLost() const {
    return x11_ && windowDestroyed();
}

std::optional<Point> SdlBackend::pointer() {
    presenter_.wait();
    if (!window_ || SDL_GetMouseFocus() != window_)
        return std::nullopt;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return Point{x, y};
}

void SdlBackend::showError(const std::string& utf8) {
    presenter_.wait();
    std::fprintf(stderr, "zellnetz: %s\n", utf8.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "zellnetz", utf8.c_str(), window_);
}

void SdlBackend::halt(int code) {
    presenter_.wait();
    if (!windowLost())
        SDL_Quit();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace zn
