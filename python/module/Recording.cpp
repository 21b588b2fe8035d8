// The records of a run kept as numbers, and written out through the batch program's recorders:
// the firings replayed into its spike and count tables, the trace set into the records of a
// fresh load of the same description (which never runs) for its trace table and potential plot.
#include "module/Recording.h"

#include <algorithm>
#include <stdexcept>

#include "figures/Figure.h"
#include "figures/PotentialPlot.h"
#include "figures/RasterPlot.h"
#include "model/DescriptionReader.h"
#include "model/Network.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"
#include "tables/CsvRecorders.h"

namespace zn::python {

namespace {

// Gathers firings and trace rows through the observer callbacks while the simulation runs, and
// later feeds them to table and figure writers. start() fixes the request and empties the records,
// and the callbacks then append in the order of the run. The writers depend on that order, since
// they walk the lists from front to back and group rows by cycle. Cells are stored by their place
// in list order, so a record finds its cell in the simulation and equally in a fresh load of the
// same description. The raster is the exception: it observes the run directly and needs no replay.
void require(bool recorded, const char* what) {
    if (!recorded)
        throw std::logic_error(std::string("nothing to write: record(") + what + ") first");
}

// Calls visit(cycle, first, end) for each cycle's rows of the trace, in order.
template <typename Visit>
void forEachCycle(const std::vector<TraceRecord>& trace, Visit visit) {
    for (std::size_t first = 0; first < trace.size();) {
        // Only neighbouring rows are grouped: cycles 4, 4, 5 give visit(4, 0, 2) and visit(5, 2,
        // 3). An empty trace gives no visit.
        std::size_t end = first;
        while (end < trace.size() && trace[end].cycle == trace[first].cycle)
            ++end;
        visit(trace[first].cycle, first, end);
        first = end;
    }
}

// The cells of a load of the description that stand in for the simulation's in the writers:
// the same list order, names and thresholds; each row of the trace sets its cell's state.
class StandIns {
  public:
    explicit StandIns(const Text& description) {
        loadNetwork(network_, description);
        network_.countPlaces();
    }
    Network& network() { return network_; }
    // The id is an index into the list order and is not checked here, so callers must pass one
    // below the cell count.
    TZelle& cell(std::int32_t id) {
        return *network_.cellsInListOrder()[static_cast<std::size_t>(id)];
    }
    void set(const TraceRecord& row) {
        TZelle& standIn = cell(row.id);
        standIn.potential() = row.potential;
        standIn.refractoryLeft() = row.refractoryLeft;
    }

  private:
    Network network_;
};

}  // namespace

// Defined here because RasterPlot is incomplete in the header, where unique_ptr could not delete
// it.
Recording::Recording() = default;
Recording::~Recording() = default;

void Recording::start(Simulation& simulation, const Text& schedule, RecordRequest request) {
    active_ = true;
    // The request is moved away here, so the rest of the method must read request_ and not the
    // parameter.
    request_ = std::move(request);
    tracedCells_.clear();
    const std::vector<TZelle*>& cells = simulation.network.cellsInListOrder();
    // tracedCells_ runs parallel to request_.traced: entry k of both means the same cell. The
    // pointers lead into the simulation's network, which must outlive their use.
    for (const std::int32_t id : request_.traced)
        tracedCells_.push_back(cells[static_cast<std::size_t>(id)]);
    spikes_.clear();
    trace_.clear();
    cycles_ = 0;
    // Dropping the old raster first leaves none behind when firings are not asked for. After
    // start(), raster_ is set just when request_.spikes is, and cellFired() and writeRaster() rely
    // on that.
    raster_.reset();
    if (request_.spikes)
        raster_ = std::make_unique<batch::RasterPlot>(simulation, schedule);
}

void Recording::forgetFrom(std::int32_t cycle, std::int32_t start) {
    std::erase_if(spikes_, [cycle](const SpikeRecord& spike) { return spike.cycle >= cycle; });
    std::erase_if(trace_, [cycle](const TraceRecord& row) { return row.cycle >= cycle; });
    // With a start at 50 and 40 cycles finished, going to 70 leaves 20. A count already smaller
    // than the distance stays as it is.
    cycles_ = std::min<std::int64_t>(cycles_, std::int64_t{cycle} - start);
    if (raster_)
        raster_->forgetFrom(cycle);
}

void Recording::cycleStarting(const Simulation& simulation) {
    if (raster_)
        raster_->cycleStarting(simulation);
}

void Recording::cellFired(std::int32_t cycle, const TZelle& cell) {
    // The initial request asks for no firings, so this also covers the time before start(), when
    // raster_ is null.
    if (!request_.spikes)
        return;
    spikes_.push_back({cycle, static_cast<std::int32_t>(cell.place)});
    raster_->cellFired(cycle, cell);
}

void Recording::cycleFinished(const Simulation& simulation, std::int32_t cycle) {
    // Without this test, cycles before start() would be counted.
    if (!active_)
        return;
    ++cycles_;
    // The cycle number itself is tested, not the distance from the start: with traceEvery 10 and a
    // start at 25, the first rows are those of cycle 30. traceEvery must not be zero.
    if (cycle % request_.traceEvery == 0) {
        for (std::size_t k = 0; k < tracedCells_.size(); ++k)
            trace_.push_back({cycle, request_.traced[k], tracedCells_[k]->potential(),
                              tracedCells_[k]->refractoryLeft(), 0});
    }
    if (raster_)
        raster_->cycleFinished(simulation, cycle);
}

void Recording::replaySpikes(batch::CycleObserver& table, const batch::CellIds& ids) const {
    // The request is tested, not the list: a recording in which no cell fired is still valid.
    require(request_.spikes, "spikes=True");
    for (const SpikeRecord& spike : spikes_)
        table.cellFired(spike.cycle, *ids.inListOrder()[static_cast<std::size_t>(spike.id)]);
}

void Recording::writeSpikes(Simulation& simulation, const std::string& path) const {
    const batch::CellIds ids(simulation.network);
    OutputFile file(path, OutputFile::Mode::Replace);
    batch::SpikeCsv table(file, ids);
    replaySpikes(table, ids);
    file.close();
}

void Recording::writeCounts(Simulation& simulation, const std::string& path) const {
    const batch::CellIds ids(simulation.network);
    batch::CountsCsv table(ids);
    replaySpikes(table, ids);
    // The table is told of every recorded cycle, also those without a firing; the cycle number
    // passed is 0 each time.
    for (std::int64_t k = 0; k < cycles_; ++k)
        table.cycleFinished(simulation, 0);
    OutputFile file(path, OutputFile::Mode::Replace);
    table.writeRows(file);
    file.close();
}

void Recording::writeTrace(const Simulation& simulation, const Text& description,
                           const std::string& path) const {
    require(recordsTrace(), "trace_cells=...");
    StandIns standIns(description);
    const batch::CellIds ids(standIns.network());
    std::vector<const TZelle*> cells;
    for (const std::int32_t id : request_.traced)
        cells.push_back(&standIns.cell(id));
    OutputFile file(path, OutputFile::Mode::Replace);
    batch::TraceCsv table(file, ids, cells, request_.traceEvery);
    forEachCycle(trace_, [&](std::int32_t cycle, std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end; ++k)
            standIns.set(trace_[k]);
        table.cycleFinished(simulation, cycle);
    });
    file.close();
}

void Recording::writeRaster(const std::string& path) const {
    require(request_.spikes, "spikes=True");
    OutputFile file(path, OutputFile::Mode::Replace);
    batch::writeFigure(*raster_->figure(), file);
    file.close();
}

void Recording::writePlot(const Simulation& simulation, const Text& description,
                          const std::vector<std::int32_t>& ids, const std::string& path) const {
    // Every cycle must be traced because the firings are consumed cycle by cycle below. A firing
    // in a cycle without trace rows would never match, and would hold up all later ones.
    require(request_.spikes && recordsTrace() && request_.traceEvery == 1,
            "spikes=True, trace_cells=... with the plotted cells, trace_every=1");
    StandIns standIns(description);
    std::vector<const TZelle*> cells;
    std::vector<bool> plotted(standIns.network().cellCount(), false);
    for (const std::int32_t id : ids) {
        cells.push_back(&standIns.cell(id));
        plotted[static_cast<std::size_t>(id)] = true;
    }
    batch::PotentialPlot plot(cells);
    std::size_t spike = 0;
    forEachCycle(trace_, [&](std::int32_t cycle, std::size_t first, std::size_t end) {
        for (; spike < spikes_.size() && spikes_[spike].cycle == cycle; ++spike) {
            if (plotted[static_cast<std::size_t>(spikes_[spike].id)])
                plot.cellFired(cycle, standIns.cell(spikes_[spike].id));
        }
        for (std::size_t k = first; k < end; ++k)
            standIns.set(trace_[k]);
        plot.cycleFinished(simulation, cycle);
    });
    OutputFile file(path, OutputFile::Mode::Replace);
    batch::writeFigure(*plot.figure(), file);
    file.close();
}

}  // namespace zn::python
