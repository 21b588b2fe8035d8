// The spike raster of a run: cells in list order down the side with their names, cycles along
// the bottom with ticks, a red mark per firing and a mark at every cycle the schedule
// stimulates.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "figures/Figure.h"
#include "model/Text.h"
#include "tables/Observers.h"

namespace zn::batch {

class RasterPlot : public CycleObserver {
  public:
    // The schedule text is the one the simulation reads, to see which cycles stimulate a cell.
    RasterPlot(const Simulation& simulation, Text scheduleText);

    void cycleStarting(const Simulation& simulation) override;
    void cellFired(std::int32_t cycle, const TZelle& cell) override;
    void cycleFinished(const Simulation& simulation, std::int32_t cycle) override;

    struct Firing {
        std::int32_t cycle;
        std::int32_t cell;  // position in list order
    };
    const std::vector<Firing>& firings() const { return firings_; }
    const std::vector<std::int32_t>& stimulusCycles() const { return stimuli_; }

    // The plot; it grows with the cycles and cells up to a bound, beyond which several cycles
    // or cells share a pixel, as a line under the title says.
    std::unique_ptr<Figure> figure() const;

    // Forgets the cycles from this number on, as when the run goes back to before it.
    void forgetFrom(std::int32_t cycle);

  private:
    friend class RasterFigure;

    Text scheduleText_;
    std::vector<std::string> names_;  // UTF-8, for the labels
    std::unordered_map<const TZelle*, std::int32_t> index_;
    std::vector<Firing> firings_;
    std::vector<std::int32_t> stimuli_;
    std::int64_t cyclesRun_ = 0;
    std::int32_t firstCycle_ = 0;
};

}  // namespace zn::batch
