// The recorders and writers behind the figure options.
#include "figures/FigureRequests.h"

#include "figures/Figure.h"
#include "figures/PotentialPlot.h"
#include "figures/RasterPlot.h"
#include "figures/Snapshots.h"
#include "platform/OutputSet.h"
#include "sim/Simulation.h"

namespace zn::batch {

// Turns the options into up to three recorders, registers them as observers of the run, and hands
// the outputs a callback that draws each figure at the end. The plot's cells are checked before
// any figure file is opened, so a rejected choice opens none. The callbacks keep a pointer to this
// object, which must therefore stay alive and in place until the outputs have run them.
RunFigures::RunFigures(const FigureRequests& requests, const Simulation& simulation,
                       const Text& scheduleText, OutputSet& outputs) {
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
    if (raster_)
        outputs.atEnd(outputs.open(*requests.raster),
                      [this](OutputFile& file) { writeFigure(*raster_->figure(), file); });
    if (plot_)
        outputs.atEnd(outputs.open(*requests.plot),
                      [this](OutputFile& file) { writeFigure(*plot_->figure(), file); });
    if (requests.snapshots) {
        prepareSnapshotFolder(*requests.snapshots);
        snapshots_ = std::make_unique<Snapshots>(*requests.snapshots, scheduleText, outputs);
    }
}

// Defined here because the header only declares the recorder types, and unique_ptr needs them
// complete to delete them.
RunFigures::~RunFigures() = default;

// Recorders that were not requested are null and are left out.
void RunFigures::observe(Observers& observers) {
    if (raster_)
        observers.add(*raster_);
    if (plot_)
        observers.add(*plot_);
    if (snapshots_)
        observers.add(*snapshots_);
}

// Does nothing unless snapshots were requested; the raster and the plot are written through the
// outputs instead.
void RunFigures::commandDone(const Canvas& window) {
    if (snapshots_)
        snapshots_->take(window);
}

}  // namespace zn::batch
