// The CSV files a run was asked for, made once the network is loaded and completed after the
// run: the one place that knows which request makes which table.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "tables/CsvRecorders.h"
#include "tables/TableRequests.h"

namespace zn::batch {

// A --trace-cells name that is no cell's; the message says which and why.
class UnknownCell : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The cells to trace: those whose names are given (UTF-8), in list order, or every cell when
// none is. Throws UnknownCell for a name that no cell has.
std::vector<const TZelle*> tracedCells(const std::vector<std::string>& names, const CellIds& ids);

class DataFiles {
  public:
    // Opens the tables asked for; throws IoError when one cannot be opened, UnknownCell for a
    // traced name that no cell has.
    DataFiles(const TableRequests& requests, const Network& network);
    void attach(Observers& observers);
    // Writes the rows that wait for the end of the run (counts, cells).
    void writeFinalRows();
    // The tables' files, which the run completes and then replaces with its other outputs.
    std::vector<OutputFile*> files();

  private:
    CellIds ids_;
    std::unique_ptr<SpikeCsv> spikes_;
    std::unique_ptr<TraceCsv> trace_;
    std::unique_ptr<CountsCsv> counts_;
    std::optional<OutputFile> cells_;
};

}  // namespace zn::batch
