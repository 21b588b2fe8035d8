// CSV rows with "\n" line ends, names converted from Windows-1252 to UTF-8, reals in round-trip
// form; ids are places in list order.
#include "tables/CsvRecorders.h"

#include <charconv>

#include "model/Network.h"
#include "platform/Cp1252.h"
#include "platform/Interrupt.h"
#include "sim/Simulation.h"

namespace zn::batch {

namespace {

// Turns cells and the calls made during a run into rows of text. CellIds walks the cell list once
// and prepares the ids and labels that every table here looks up. SpikeCsv and TraceCsv write
// their rows as the run goes on, while CountsCsv only counts and leaves its rows to writeRows. The
// recorders hold references or pointers into the CellIds and read the cells themselves, so both
// have to outlive them.
constexpr std::string_view lineEnd = "\n";

// -1 stands for a value not given and leaves the field empty; 0 is a real value and is written as
// 0.
std::string integerOrEmpty(std::int32_t value) {
    return value == -1 ? std::string() : std::to_string(value);
}

std::string realOrEmpty(double value) {
    return value == -1.0 ? std::string() : realText(value);
}

}  // namespace

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside the field is doubled: a"b comes out as "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string nameField(std::string_view name) {
    return csvField(cp1252ToUtf8(name));
}

std::string realText(double value) {
    char buffer[64];
    // Without a precision argument to_chars picks the shortest round-trip form, whatever the
    // locale. That form fits easily in 64 characters, so the error code is not looked at. No
    // terminating zero is written, hence the end pointer below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

CellIds::CellIds(const Network& network) {
    for (const TZelle* cell = network.cells; cell; cell = cell->next) {
        // A large network takes a while: a signal that ends the run ends this too.
        if (cells_.size() % 4096 == 0)
            throwIfInterrupted();
        // The size before the push_back is the id of this cell, so cells_ has to grow last;
        // otherwise id and label would be one too high.
        ids_.emplace(cell, static_cast<std::int32_t>(cells_.size()));
        labels_.push_back(std::to_string(cells_.size()) + "," + nameField(cell->name()));
        cells_.push_back(cell);
    }
}

SpikeCsv::SpikeCsv(OutputFile& file, const CellIds& ids) : file_(file), ids_(ids) {
    file_.write("cycle,id,cell");
    file_.write(lineEnd);
}

void SpikeCsv::cellFired(std::int32_t cycle, const TZelle& cell) {
    file_.write(std::to_string(cycle));
    file_.write(",");
    // The id lookup throws std::out_of_range for a cell that was not in the list when the ids were
    // taken.
    file_.write(ids_.label(ids_.of(cell)));
    file_.write(lineEnd);
}

void writeCellsCsv(const CellIds& ids, OutputFile& file) {
    file.write("id,name,row,column,threshold,refractory");
    file.write(lineEnd);
    for (const TZelle* cell : ids.inListOrder()) {
        file.write(ids.label(ids.of(*cell)) + "," + integerOrEmpty(cell->row) + "," +
                   integerOrEmpty(cell->column) + "," + realOrEmpty(cell->s) + "," +
                   integerOrEmpty(cell->r));
        file.write(lineEnd);
    }
}

TraceCsv::TraceCsv(OutputFile& file, const CellIds& ids, const std::vector<const TZelle*>& cells,
                   std::int32_t every)
    : file_(file), every_(every) {
    for (const TZelle* cell : cells)
        cells_.emplace_back(cell, &ids.label(ids.of(*cell)));
    file_.write("cycle,id,cell,potential,refractoryLeft");
    file_.write(lineEnd);
}

void TraceCsv::cycleFinished(const Simulation&, std::int32_t cycle) {
    // every_ is a divisor here and must not be 0.
    if (cycle % every_ != 0)
        return;
    const std::string cycleText = std::to_string(cycle) + ",";
    for (const auto& [cell, label] : cells_) {
        // The row is built in a member so that its storage is reused from row to row.
        row_ = cycleText;
        row_ += *label;
        row_ += ',';
        row_ += realText(cell->potential());
        row_ += ',';
        row_ += std::to_string(cell->refractoryLeft());
        row_ += lineEnd;
        file_.write(row_);
    }
}

CountsCsv::CountsCsv(const CellIds& ids) : ids_(ids), firings_(ids.inListOrder().size(), 0) {}

void CountsCsv::cellFired(std::int32_t, const TZelle& cell) {
    ++firings_[static_cast<std::size_t>(ids_.of(cell))];
}

void CountsCsv::cycleFinished(const Simulation&, std::int32_t) {
    ++cycles_;
}

void CountsCsv::writeRows(OutputFile& file) {
    file.write("id,cell,firings,per1000cycles");
    file.write(lineEnd);
    for (const TZelle* cell : ids_.inListOrder()) {
        const std::int64_t firings = firings_[static_cast<std::size_t>(ids_.of(*cell))];
        // For example, 3 firings in 200 cycles give 3 * 1000 / 200 = 15. With no cycles the field
        // stays empty instead of dividing by zero.
        const std::string rate =
            cycles_ == 0
                ? std::string()
                : realText(static_cast<double>(firings) * 1000.0 / static_cast<double>(cycles_));
        file.write(ids_.label(ids_.of(*cell)) + "," + std::to_string(firings) + "," + rate);
        file.write(lineEnd);
    }
}

}  // namespace zn::batch
