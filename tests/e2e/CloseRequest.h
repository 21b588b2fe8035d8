// The close button of a window without a window manager: the WM_DELETE_WINDOW message that a
// window manager sends when the user presses it; and the window destroyed by another client.
#pragma once

namespace zn::e2e {

// Throws std::runtime_error when the display cannot be opened.
void sendCloseRequest(unsigned long window);
// Destroys the window from this client, as a misbehaving one could; throws likewise.
void destroyWindow(unsigned long window);

}  // namespace zn::e2e
