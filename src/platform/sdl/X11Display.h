// What the SDL backend asks of the X display directly: whether a window manager runs, and the
// program's end when the connection to the display is lost.
#pragma once

namespace zn {

// Whether a window manager that follows the desktop conventions runs on the display; false when
// the display cannot be opened.
bool windowManagerRunning();

// From now on a lost connection to the display (the server ended, the client was killed) ends
// the program with one line on standard error and status 1.
void endProgramWhenDisplayLost();

}  // namespace zn
