// The potential plot of a run: for each chosen cell a small panel of its potential after every
// cycle, with its threshold, its firings and its refractory spans, over a shared cycle axis.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "figures/Figure.h"
#include "figures/PotentialSeries.h"
#include "tables/Observers.h"

namespace zn::batch {

struct CellChoice {
    std::vector<const TZelle*> cells;  // in the order named, each once
    std::vector<std::string> unknown;  // the names no cell has
};

// The cells of the loaded network named (UTF-8, as on a command line) in `names`: the first
// cell in list order with that name.
CellChoice chooseCells(const Simulation& simulation, const std::vector<std::string>& names);

class PotentialPlot : public CycleObserver {
  public:
    // A figure taller than this many panels would not fit one page or picture.
    static constexpr std::size_t maxCells = 50;

    explicit PotentialPlot(const std::vector<const TZelle*>& cells);

    void cellFired(std::int32_t cycle, const TZelle& cell) override;
    void cycleFinished(const Simulation& simulation, std::int32_t cycle) override;

    struct Panel {
        const TZelle* cell;
        std::string name;  // UTF-8
        double threshold;
        PotentialSeries series;
        bool firedNow = false;  // fired in the cycle under way
    };
    const std::vector<Panel>& panels() const { return panels_; }
    std::int32_t firstCycle() const { return firstCycle_; }

    std::unique_ptr<Figure> figure() const;

  private:
    std::vector<Panel> panels_;
    std::unordered_map<const TZelle*, std::size_t> index_;
    std::int32_t firstCycle_ = 0;
    bool started_ = false;
};

}  // namespace zn::batch
