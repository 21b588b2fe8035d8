// Which option makes which table, and the traced cells looked up by name.
#include "tables/DataFiles.h"

#include <unordered_set>

#include "model/Network.h"
#include "platform/Cp1252.h"

namespace zn::batch {

namespace {

// Builds a recorder for each requested table and opens its file. The ids are taken first, since
// every table refers to them. The spike and trace recorders are fed through attach, which has to
// come before the run; the counts and cells tables are written by callbacks given to atEnd.
constexpr std::size_t storedNameLength = 4;

}  // namespace

std::vector<const TZelle*> tracedCells(const std::vector<std::string>& names, const CellIds& ids) {
    if (names.empty())
        return ids.inListOrder();
    std::unordered_set<std::string> wanted;
    for (const std::string& name : names) {
        // Cell names are held as Windows-1252 bytes, so the given name is converted before it is
        // compared.
        const std::optional<std::string> bytes = utf8NameToCp1252(name);
        if (!bytes)
            throw UnknownCell("--trace-cells: '" + name +
                              "' is no cell name (names hold Windows-1252 characters only)");
        bool found = false;
        for (const TZelle* cell : ids.inListOrder())
            found = found || cell->name() == *bytes;
        if (!found) {
            std::string message = "--trace-cells: no cell is named '" + name + "'";
            // The length is counted after conversion: "Fünf" takes 5 bytes in UTF-8 but 4 here,
            // and gets no hint.
            if (bytes->size() > storedNameLength)
                message += " (cell names keep only their first 4 characters)";
            throw UnknownCell(message);
        }
        wanted.insert(*bytes);
    }
    // Walking the list again gives list order whatever the order of the names, takes each cell
    // once even if its name was given twice, and includes all cells that share a name.
    std::vector<const TZelle*> cells;
    for (const TZelle* cell : ids.inListOrder()) {
        if (wanted.count(cell->name()) != 0)
            cells.push_back(cell);
    }
    return cells;
}

DataFiles::DataFiles(const TableRequests& requests, const Network& network, OutputSet& outputs)
    : ids_(network) {
    // The names are resolved before the first file is opened, so an unknown name throws without
    // having opened any output.
    std::vector<const TZelle*> traced;
    if (requests.trace)
        traced = tracedCells(requests.traceCells, ids_);
    if (requests.spikes)
        spikes_ = std::make_unique<SpikeCsv>(outputs.open(*requests.spikes), ids_);
    if (requests.trace)
        trace_ = std::make_unique<TraceCsv>(outputs.open(*requests.trace), ids_, traced,
                                            requests.traceEvery);
    if (requests.counts) {
        counts_ = std::make_unique<CountsCsv>(ids_);
        // The callback captures this, so the object must stay in place until it has run.
        outputs.atEnd(outputs.open(*requests.counts),
                      [this](OutputFile& file) { counts_->writeRows(file); });
    }
    if (requests.cells)
        outputs.atEnd(outputs.open(*requests.cells),
                      [this](OutputFile& file) { writeCellsCsv(ids_, file); });
}

void DataFiles::attach(Observers& observers) {
    if (spikes_)
        observers.add(*spikes_);
    if (trace_)
        observers.add(*trace_);
    if (counts_)
        observers.add(*counts_);
}

}  // namespace zn::batch
