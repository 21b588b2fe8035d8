// Sending the close request and destroying a window through Xlib, kept apart because Xlib's
// macros clash with other code.
#include "CloseRequest.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace zn::e2e {

namespace {

Display* openDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("cannot open the display");
    return display;
}

}  // namespace

void sendCloseRequest(unsigned long window) {
    Display* display = openDisplay();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

void destroyWindow(unsigned long window) {
    Display* display = openDisplay();
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
}

}  // namespace zn::e2e
