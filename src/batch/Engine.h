// The two ways a batch run drives the simulation: on its own, drawing nothing, or through the
// program's window run headless, its handlers doing what the keys do.
#pragma once

#include <memory>
#include <string>

#include "model/Text.h"
#include "tables/Observers.h"

namespace zn {
class Simulation;
class Canvas;
class OutputFile;
class TForm1;
}  // namespace zn

namespace zn::batch {

class Engine {
  public:
    virtual ~Engine() = default;

    virtual Simulation& simulation() = 0;
    virtual Observers& observers() = 0;
    // The initialisation: for the window, its first paint.
    virtual void start() = 0;
    // As the Space key does.
    virtual void singleCycle() = 0;
    // As the "u" key does; nothing once the schedule has ended.
    virtual void runUntilStop() = 0;
    // The first failure the simulation or the window reported, if any.
    virtual std::string firstError() const = 0;
};

std::unique_ptr<Engine> makePlainEngine(Text description, Text schedule);

// The window's engine also gives the pictures of the window.
class WindowEngine : public Engine {
  public:
    virtual const Canvas& clientArea() const = 0;
    // The window itself, for a history that keeps its pictures.
    virtual TForm1& window() = 0;
    // What the window's print command writes, into `file`; the bitmap variant when `bitmap` is
    // set. Throws IoError when it cannot be written.
    virtual void print(OutputFile& file, bool bitmap) = 0;
};

std::unique_ptr<WindowEngine> makeWindowEngine(Text description, Text schedule);

}  // namespace zn::batch
