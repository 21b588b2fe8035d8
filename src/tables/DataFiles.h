// The CSV files a run was asked for, made once the network is loaded and completed after the
// run: the one place that knows which request makes which table.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/OutputSet.h"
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
    // Opens the tables asked for among the run's outputs, the rows that wait for the end of the
    // run (counts, cells) left to the outputs' end; throws IoError when one cannot be opened,
    // UnknownCell for a traced name that no cell has.
    DataFiles(const TableRequests& requests, const Network& network, OutputSet& outputs);
    void attach(Observers& observers);

  private:
    CellIds ids_;
    std::unique_ptr<SpikeCsv> spikes_;
    std::unique_ptr<TraceCsv> trace_;
    std::unique_ptr<CountsCsv> counts_;
};

}  // namespace zn::batch
