// A description's records, loaded once by the description reader, read out as columns; the
// findings and the --cells table come from the batch program's own check and tables.
#include "module/PyNetwork.h"

#include <cmath>

#include "check/Check.h"
#include "model/DescriptionReader.h"
#include "model/Network.h"
#include "platform/Cp1252.h"
#include "platform/OutputFile.h"
#include "tables/CsvRecorders.h"

namespace zn::python {

namespace {

// The names the findings are sorted under, kept apart from each other.
constexpr const char* descriptionName = "description";
constexpr const char* scheduleName = "schedule";

// checkFiles reports on the description and the schedule together; this keeps the findings of one
// of them, in their order. A level other than error is given as "warning".
std::vector<CheckFinding> findingsOf(const std::vector<batch::Finding>& findings,
                                     const std::string& file) {
    std::vector<CheckFinding> kept;
    for (const batch::Finding& finding : findings) {
        if (finding.file == file)
            kept.emplace_back(finding.line,
                              finding.level == batch::Finding::Level::error ? "error" : "warning",
                              finding.text);
    }
    return kept;
}

}  // namespace

// The text is moved into text_ before the body runs, so the body must read text_; `description` is
// empty or unspecified by then.
PyNetwork::PyNetwork(Text description)
    : text_(std::move(description)), records_(std::make_unique<Network>()) {
    // The offsets of the window's settings, 0 as a run starts with them.
    loadNetwork(*records_, text_);
    // Follows the load, as there are no cells to count before it. cells() and synapses() give each
    // cell's place as its id.
    records_->countPlaces();
}

// Defined here, where Network is a complete type, which unique_ptr needs in order to delete it.
PyNetwork::~PyNetwork() = default;

std::size_t PyNetwork::cellCount() const {
    return records_->cellCount();
}

std::size_t PyNetwork::synapseCount() const {
    return records_->synapseCount();
}

// All columns grow together, so index k is the same cell in each.
CellColumns PyNetwork::cells() const {
    CellColumns columns;
    const std::vector<TZelle*>& cells = records_->cellsInListOrder();
    for (const TZelle* cell : cells) {
        columns.id.push_back(static_cast<std::int32_t>(cell->place));
        columns.name.push_back(cp1252ToUtf8(cell->name()));
        columns.row.push_back(cell->row);
        columns.column.push_back(cell->column);
        // A threshold of exactly -1.0 is handed to Python as NaN, so it cannot be mistaken for a
        // number to compare with.
        columns.threshold.push_back(cell->s == -1.0 ? std::nan("") : cell->s);
        columns.refractory.push_back(cell->r);
    }
    return columns;
}

SynapseColumns PyNetwork::synapses() const {
    SynapseColumns columns;
    for (const TZelle* cell : records_->cellsInListOrder()) {
        // Follows each cell's linked list, so the rows are grouped by source cell, and a cell
        // without synapses adds none.
        for (const TSynapse* synapse = cell->synapses; synapse; synapse = synapse->next) {
            columns.source.push_back(static_cast<std::int32_t>(cell->place));
            // A synapse without a target keeps its row; -1 cannot collide with an id, as those
            // start at 0.
            columns.target.push_back(
                synapse->target ? static_cast<std::int32_t>(synapse->target->place) : -1);
            columns.w.push_back(synapse->w);
            columns.d.push_back(synapse->d);
            columns.i.push_back(synapse->i);
            columns.m.push_back(synapse->m);
            columns.l.push_back(synapse->l);
        }
    }
    return columns;
}

std::vector<CheckFinding> PyNetwork::check() const {
    // The check wants a schedule as well, so it gets one of a single line; findings about that
    // line are filtered out by name.
    const Text schedule({"."});
    return findingsOf(batch::checkFiles(text_, descriptionName, schedule, scheduleName),
                      descriptionName);
}

std::vector<CheckFinding> PyNetwork::checkSchedule(const PySchedule& schedule) const {
    // The description is checked again along with the schedule, but its findings are left to
    // check().
    return findingsOf(batch::checkFiles(text_, descriptionName, schedule.text(), scheduleName),
                      scheduleName);
}

void PyNetwork::writeCells(const std::string& path) const {
    // If writing the table throws, close() is not reached and the exception goes on to the caller.
    OutputFile file(path, OutputFile::Mode::Replace);
    batch::writeCellsCsv(batch::CellIds(*records_), file);
    file.close();
}

}  // namespace zn::python
