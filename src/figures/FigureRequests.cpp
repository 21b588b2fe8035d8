// The recorders and writers behind the figure options.
#include "figures/FigureRequests.h"

#include "figures/PotentialPlot.h"
#include "figures/RasterPlot.h"
#include "figures/Snapshots.h"
#include "sim/Simulation.h"

namespace zn::batch {

RunFigures::RunFigures(const FigureRequests& requests, const Simulation& simulation,
                       const Text& scheduleText)
    : requests_(requests) {
    if (requests.raster)
        raster_ = std::make_unique<RasterPlot>(simulation, scheduleText);
    if (requests.plot) {
        const CellChoice choice = chooseCells(simulation, requests.plotCells);
        if (!choice.unknown.empty()) {
            std::string names;
            for (const std::string& name : choice.unknown)
                names += (names.empty() ? "'" : ", '") + name + "'";
            throw FigureRequestError("--plot-cells: no cell is named " + names);
        }
        if (choice.cells.empty())
            throw FigureRequestError("--plot-cells names no cell");
        if (choice.cells.size() > PotentialPlot::maxCells)
            throw FigureRequestError("--plot-cells takes at most " +
                                     std::to_string(PotentialPlot::maxCells) + " cells");
        plot_ = std::make_unique<PotentialPlot>(choice.cells);
    }
    if (requests.snapshots) {
        prepareSnapshotFolder(*requests.snapshots);
        snapshots_ = std::make_unique<Snapshots>(*requests.snapshots, scheduleText);
    }
}

RunFigures::~RunFigures() = default;

void RunFigures::observe(Observers& observers) {
    if (raster_)
        observers.add(*raster_);
    if (plot_)
        observers.add(*plot_);
    if (snapshots_)
        observers.add(*snapshots_);
}

void RunFigures::commandDone(const Canvas& window) {
    if (snapshots_)
        snapshots_->take(window);
}

void RunFigures::write() {
    if (raster_)
        writeFigure(*raster_->figure(), *requests_.raster);
    if (plot_)
        writeFigure(*plot_->figure(), *requests_.plot);
}

}  // namespace zn::batch
