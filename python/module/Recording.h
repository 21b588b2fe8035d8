// What a simulation driven from Python records from the call of record() on: every firing, the
// trace of the chosen cells, and the raster of the batch program. The records are written out by
// the batch program's own tables and figures, so that the files are its files, byte for byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Text.h"
#include "tables/Observers.h"

namespace zn {
class Simulation;
struct TZelle;
}  // namespace zn

namespace zn::batch {
class CellIds;
class RasterPlot;
}  // namespace zn::batch

namespace zn::python {

struct SpikeRecord {
    std::int32_t cycle;
    std::int32_t id;
};

struct TraceRecord {
    std::int32_t cycle;
    std::int32_t id;
    double potential;
    std::int32_t refractoryLeft;
    // The four bytes that the alignment adds, kept defined: the records' bytes compare as the
    // records do (numpy's tobytes, a hash of an array).
    std::int32_t zero = 0;
};

// Which records a call of record() asks for.
struct RecordRequest {
    bool spikes = true;
    bool trace = false;
    std::vector<std::int32_t> traced;  // ids, in list order, each once
    std::int32_t traceEvery = 1;
};

class Recording : public batch::CycleObserver {
  public:
    Recording();
    ~Recording() override;

    // Starts again from the current cycle; what was recorded before is dropped.
    void start(Simulation& simulation, const Text& schedule, RecordRequest request);
    // Forgets the records of the cycles from this number on, as when the run goes back to
    // before them; `start` is the cycle at which the recording started, at most `cycle`.
    void forgetFrom(std::int32_t cycle, std::int32_t start);
    bool active() const { return active_; }

    void cycleStarting(const Simulation& simulation) override;
    void cellFired(std::int32_t cycle, const TZelle& cell) override;
    void cycleFinished(const Simulation& simulation, std::int32_t cycle) override;

    bool recordsSpikes() const { return request_.spikes; }
    bool recordsTrace() const { return request_.trace; }
    const RecordRequest& request() const { return request_; }
    const std::vector<SpikeRecord>& spikes() const { return spikes_; }
    const std::vector<TraceRecord>& trace() const { return trace_; }
    // The cycles finished since the recording started.
    std::int64_t cycles() const { return cycles_; }

    // The batch program's tables and figures of what was recorded; each throws IoError, and
    // std::logic_error when the records it needs were not asked for. `description` is the text
    // the simulation runs.
    void writeSpikes(Simulation& simulation, const std::string& path) const;
    void writeCounts(Simulation& simulation, const std::string& path) const;
    void writeTrace(const Simulation& simulation, const Text& description,
                    const std::string& path) const;
    void writeRaster(const std::string& path) const;
    // The potential plot of the cells with these ids, which must be traced in every cycle.
    void writePlot(const Simulation& simulation, const Text& description,
                   const std::vector<std::int32_t>& ids, const std::string& path) const;

  private:
    // Tells the table of every firing recorded; throws when the firings were not asked for.
    void replaySpikes(batch::CycleObserver& table, const batch::CellIds& ids) const;

    bool active_ = false;
    RecordRequest request_{false, false, {}, 1};
    std::vector<const TZelle*> tracedCells_;
    std::vector<SpikeRecord> spikes_;
    std::vector<TraceRecord> trace_;
    std::unique_ptr<batch::RasterPlot> raster_;
    std::int64_t cycles_ = 0;
};

}  // namespace zn::python
