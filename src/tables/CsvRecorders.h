// The tables of a run as CSV (LF line ends, names in UTF-8): every firing, the cells, the
// potentials after each cycle, and the firings counted per cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/OutputFile.h"
#include "tables/Observers.h"

namespace zn {
class Network;
}

namespace zn::batch {

// A CSV field: quoted (with doubled quotes) when it holds a comma, a quote or a line end.
std::string csvField(std::string_view text);
// A cell name (Windows-1252 bytes) as a UTF-8 CSV field.
std::string nameField(std::string_view name);
// The shortest decimal text that reads back as the same 64-bit value, "." as the point.
std::string realText(double value);

// Each cell's id: its place in list order, from 0. Taken once the network is loaded.
class CellIds {
  public:
    explicit CellIds(const Network& network);
    std::int32_t of(const TZelle& cell) const { return ids_.at(&cell); }
    const std::vector<const TZelle*>& inListOrder() const { return cells_; }
    // "id,name" of the cell with that id, as the tables write it.
    const std::string& label(std::int32_t id) const {
        return labels_[static_cast<std::size_t>(id)];
    }

  private:
    std::vector<const TZelle*> cells_;
    std::vector<std::string> labels_;
    std::unordered_map<const TZelle*, std::int32_t> ids_;
};

// Rows "cycle,id,cell", one per firing, in the order of the cell update, into a file that
// outlives the recorder.
class SpikeCsv : public CycleObserver {
  public:
    SpikeCsv(OutputFile& file, const CellIds& ids);
    void cellFired(std::int32_t cycle, const TZelle& cell) override;

  private:
    OutputFile& file_;
    const CellIds& ids_;
};

// Rows "id,name,row,column,threshold,refractory", one per cell in list order; a value that no
// description line gave is an empty field.
void writeCellsCsv(const CellIds& ids, OutputFile& file);

// Rows "cycle,id,cell,potential,refractoryLeft" after every `every`-th cycle (0, K, 2K, ...),
// for the chosen cells in list order.
class TraceCsv : public CycleObserver {
  public:
    TraceCsv(OutputFile& file, const CellIds& ids, const std::vector<const TZelle*>& cells,
             std::int32_t every);
    void cycleFinished(const Simulation& simulation, std::int32_t cycle) override;

  private:
    OutputFile& file_;
    std::vector<std::pair<const TZelle*, const std::string*>> cells_;  // with their labels
    std::int32_t every_;
    std::string row_;
};

// Rows "id,cell,firings,per1000cycles" for every cell in list order, written by writeRows(); the
// rate is empty when no cycle ran.
class CountsCsv : public CycleObserver {
  public:
    explicit CountsCsv(const CellIds& ids);
    void cellFired(std::int32_t cycle, const TZelle& cell) override;
    void cycleFinished(const Simulation& simulation, std::int32_t cycle) override;
    void writeRows(OutputFile& file);

  private:
    const CellIds& ids_;
    std::vector<std::int64_t> firings_;
    std::int64_t cycles_ = 0;
};

}  // namespace zn::batch
