// The X display beside SDL: a look at the root window's window-manager check, and an input/output
// error handler of our own instead of Xlib's message. Kept apart because Xlib's macros clash with
// other code.
#include "platform/sdl/X11Display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>

namespace zn {

namespace {

// A window that no longer exists is an error the check expects: it means no manager.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// The window that the property on `on` names, None when it names none.
Window checkWindowOn(Display* display, Window on, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        named = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr)
        XFree(data);
    return named;
}

// The window whose errors mean it is gone, the handler before ours, and whether it has gone:
// set by the error handler, which runs on the thread that called into Xlib.
std::atomic<Window> ownWindow{None};
std::atomic<bool> destroyed{false};
XErrorHandler previousHandler = nullptr;

int noteDestroyedWindow(Display* display, XErrorEvent* error) {
    const Window window = ownWindow.load();
    if (window != None && error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        destroyed = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

[[noreturn]] int displayLost(Display*) {
    static constexpr char message[] = "zellnetz: the connection to the display was lost\n";
    [[maybe_unused]] const ssize_t written = ::write(2, message, sizeof message - 1);
    ::_exit(1);
}

}  // namespace

// The manager sets the property on the root window and on a window of its own that names
// itself; a property left behind by a manager that has ended names a window that is gone.
bool windowManagerRunning() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool running = false;
    if (check != None) {
        XErrorHandler previous = XSetErrorHandler(ignoreError);
        const Window manager = checkWindowOn(display, DefaultRootWindow(display), check);
        running = manager != None && checkWindowOn(display, manager, check) == manager;
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    XCloseDisplay(display);
    return running;
}

void endProgramWhenDisplayLost() {
    XSetIOErrorHandler(displayLost);
}

void noteWhenWindowDestroyed(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    ownWindow = info.info.x11.window;
    XErrorHandler previous = XSetErrorHandler(noteDestroyedWindow);
    if (previous != noteDestroyedWindow)
        previousHandler = previous;
}

bool windowDestroyed() {
    return destroyed;
}

}  // namespace zn
