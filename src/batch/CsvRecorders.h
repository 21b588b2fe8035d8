// The two tables of a run as CSV: every firing, and every cell's potential after every cycle.
#pragma once

#include <string>
#include <string_view>

#include "batch/BatchHooks.h"
#include "platform/OutputFile.h"

namespace zn::batch {

// A CSV field: quoted (with doubled quotes) when it holds a comma, a quote or a line end.
std::string csvField(std::string_view text);
// The shortest decimal text that reads back as the same 64-bit value, "." as the point.
std::string realText(double value);

// Rows "cycle,cell", one per firing, in the order of the cell update. The file replaces its
// target only when it is closed.
class SpikeCsv : public CycleObserver {
  public:
    explicit SpikeCsv(const std::string& path);
    void cellFired(std::int32_t cycle, const TZelle& cell) override;
    OutputFile& file() { return file_; }

  private:
    OutputFile file_;
};

// Rows "cycle,cell,potential,refractoryLeft" after every cycle, cells in list order.
class TraceCsv : public CycleObserver {
  public:
    explicit TraceCsv(const std::string& path);
    void cycleFinished(const Simulation& simulation, std::int32_t cycle) override;
    OutputFile& file() { return file_; }

  private:
    OutputFile file_;
    std::string row_;
};

}  // namespace zn::batch
