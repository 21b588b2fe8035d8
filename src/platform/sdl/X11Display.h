// What the SDL backend asks of the X display directly: whether a window manager runs, the
// program's end when the connection to the display is lost, and the note that its window was
// destroyed from outside.
#pragma once

struct SDL_Window;

namespace zn {

// Whether a window manager that follows the desktop conventions runs on the display; false when
// the display cannot be opened.
bool windowManagerRunning();

// From now on a lost connection to the display (the server ended, the client was killed) ends
// the program with one line on standard error and status 1.
void endProgramWhenDisplayLost();

// From now on an X error about the window (the program's own, destroyed by another client) is
// no error that ends the program but noted, for windowDestroyed(); others go on to the handler
// there was before.
void noteWhenWindowDestroyed(SDL_Window* window);
bool windowDestroyed();

}  // namespace zn
