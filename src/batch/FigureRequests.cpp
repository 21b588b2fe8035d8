// Checking the figure options, and the recorders and writers behind them.
#include "batch/FigureRequests.h"

#include "batch/Figure.h"
#include "batch/PotentialPlot.h"
#include "batch/RasterPlot.h"
#include "batch/Snapshots.h"
#include "sim/Simulation.h"

namespace zn::batch {

// Takes the figure options from request to file. checkFigureRequests looks at the options alone
// and returns the first problem as text, or an empty string; RunFigures needs the loaded
// simulation, since cell names can be resolved only there. Its recorders are built first, added by
// observe before the cycles they are to see, and turned into files by write; snapshots are taken
// by commandDone instead.
std::string checkFigureRequests(const FigureRequests& requests) {
    if (requests.raster && !figureFormatOf(*requests.raster))
        return unknownFigureFormat("raster", *requests.raster);
    if (requests.plot && !figureFormatOf(*requests.plot))
        return unknownFigureFormat("plot", *requests.plot);
    if (requests.plot && requests.plotCells.empty())
        return "option '--plot' needs '--plot-cells NAME,...', the cells to plot";
    if (!requests.plot && !requests.plotCells.empty())
        return "option '--plot-cells' goes with '--plot FILE'";
    return {};
}

std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // The last name has no comma after it, so npos serves as its length and takes the rest:
        // "AA,st" gives AA and st. An empty list gives one empty name.
        names.push_back(list.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            return names;
        start = comma + 1;
    }
}

RunFigures::RunFigures(const FigureRequests& requests, const Simulation& simulation,
                       const std::vector<std::string>& scheduleText)
    : requests_(requests) {
    if (requests.raster)
        raster_ = std::make_unique<RasterPlot>(simulation, scheduleText);
    if (requests.plot) {
        const CellChoice choice = chooseCells(simulation, requests.plotCells);
        if (!choice.unknown.empty()) {
            std::string names;
            for (const std::string& name : choice.unknown)
                names += (names.empty() ? "'" : ", '") + name + "'";
            throw FigureRequestError("option '--plot-cells': no cell is named " + names);
        }
        if (choice.cells.size() > PotentialPlot::maxCells)
            throw FigureRequestError("option '--plot-cells' takes at most " +
                                     std::to_string(PotentialPlot::maxCells) + " cells");
        plot_ = std::make_unique<PotentialPlot>(choice.cells);
    }
    // The folder comes after the cell checks, so a refused --plot-cells throws before it is
    // touched.
    if (requests.snapshots) {
        prepareSnapshotFolder(*requests.snapshots);
        snapshots_ = std::make_unique<Snapshots>(*requests.snapshots, scheduleText);
    }
}

// Defined here, where the recorder types are complete, as destroying them through unique_ptr
// requires.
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
