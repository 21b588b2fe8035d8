// The state dump: a header with the cycle, one block per cell with its synapses, a closing line.
#include "output/StateDump.h"

#include <cstdint>

#include "output/NumberForms.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"

namespace zn {

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string real4(double value) {
    return formatReal(value, 5, 4);
}
std::string real2(double value) {
    return formatReal(value, 4, 2);
}

// The position as the description wrote it; a cell off the grid keeps its stored marks.
std::int64_t written(std::int32_t stored, std::int32_t offset, bool offGrid) {
    if (offGrid) {
        return stored;
    }
    return static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(stored) -
                                                               static_cast<std::uint32_t>(offset)));
}

void appendLine(std::string& out, const std::string& line) {
    out += line;
    out += kLineEnd;
}

void appendCell(std::string& out, const TZelle& cell, const Settings& settings) {
    const bool offGrid = cell.row == -1;
    appendLine(out, "");
    appendLine(out, "z " + cell.name() + " " +
                        formatInteger(written(cell.row, settings.rowOffset, offGrid)) + " " +
                        formatInteger(written(cell.column, settings.columnOffset, offGrid)));
    appendLine(out, "v " + real4(cell.v));
    appendLine(out, "a " + real4(cell.a));
    appendLine(out, "r " + formatInteger(cell.r));
    appendLine(out, "s " + real2(cell.s));
    appendLine(out, "g " + real4(cell.g));
    appendLine(out, "h " + real4(cell.h));
    for (const TSynapse* synapse = cell.synapses; synapse != nullptr; synapse = synapse->next) {
        // A synapse to a missing cell has no name: its c line leaves the name empty.
        const std::string target = synapse->target != nullptr ? synapse->target->name().str() : "";
        appendLine(out, "c " + target + " " + real2(synapse->w) + " " + formatInteger(synapse->d));
        appendLine(out, "m " + real2(synapse->m));
        appendLine(out, "l " + real2(synapse->l));
        appendLine(out, "i " + real4(synapse->i));
    }
}

}  // namespace

void writeStateDump(const Simulation& simulation, const std::string& path) {
    OutputFile file(path, OutputFile::Mode::Replace, OutputFile::Naming::fixed);
    writeStateDump(simulation, file);
    file.close();
}

void writeStateDump(const Simulation& simulation, OutputFile& file) {
    std::string block;
    appendLine(block, "**** Zustand im Zeittakt " + formatInteger(simulation.cycle) + " ****");
    file.write(block);
    for (const TZelle* cell = simulation.network.cells; cell != nullptr; cell = cell->next) {
        block.clear();
        appendCell(block, *cell, simulation.settings);
        file.write(block);
    }
    block.clear();
    appendLine(block, "");
    appendLine(block, "**** Ende ****");
    file.write(block);
}

}  // namespace zn
