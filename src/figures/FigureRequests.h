// The figures and window pictures a run is asked for, recorded while it runs and written when
// it ends.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Text.h"

namespace zn {
class Canvas;
class OutputSet;
class Simulation;
}  // namespace zn

namespace zn::batch {

class Observers;
class PotentialPlot;
class RasterPlot;
class Snapshots;

struct FigureRequests {
    std::optional<std::string> raster;     // --raster FILE
    std::optional<std::string> plot;       // --plot FILE
    std::vector<std::string> plotCells;    // --plot-cells NAME,... (UTF-8, as given)
    std::optional<std::string> snapshots;  // --snapshots DIR

    bool needsWindow() const { return snapshots.has_value(); }
};

// A request that cannot be met by the network loaded: an unknown cell, too many cells.
class FigureRequestError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class RunFigures {
  public:
    // After the network is loaded and before the first cycle: finds the plot's cells, opens the
    // figures' files among the run's outputs (which write them at their end) and makes the
    // snapshot folder. Throws FigureRequestError, and IoError for a file or the folder.
    RunFigures(const FigureRequests& requests, const Simulation& simulation,
               const Text& scheduleText, OutputSet& outputs);
    ~RunFigures();

    void observe(Observers& observers);
    // After each command the window ran: the picture of a stop. Throws IoError.
    void commandDone(const Canvas& window);

  private:
    std::unique_ptr<RasterPlot> raster_;
    std::unique_ptr<PotentialPlot> plot_;
    std::unique_ptr<Snapshots> snapshots_;
};

}  // namespace zn::batch
