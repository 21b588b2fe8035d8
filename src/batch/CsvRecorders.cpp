// CSV rows with "\r\n" line ends, names as Windows-1252 bytes, reals in round-trip form.
#include "batch/CsvRecorders.h"

#include <charconv>

#include "model/Network.h"
#include "sim/Simulation.h"

namespace zn::batch {

namespace {

// Turns simulation events into CSV text and passes it to a file opened in replace mode. The
// constructors write the header, so it comes before any row; the callbacks then append one row per
// firing, or one per cell after a cycle. Names go through csvField and potentials through
// realText.
constexpr std::string_view lineEnd = "\r\n";

}  // namespace

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // The name a"b comes out as "a""b", the outer quotes being added outside the loop.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string realText(double value) {
    // The longest double in this form takes 24 characters, as -2.2250738585072014e-308 does, so 64
    // leave room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

SpikeCsv::SpikeCsv(const std::string& path) : file_(path, OutputFile::Mode::Replace) {
    file_.write("cycle,cell");
    file_.write(lineEnd);
}

void SpikeCsv::cellFired(std::int32_t cycle, const TZelle& cell) {
    file_.write(std::to_string(cycle));
    file_.write(",");
    file_.write(csvField(cell.name));
    file_.write(lineEnd);
}

TraceCsv::TraceCsv(const std::string& path) : file_(path, OutputFile::Mode::Replace) {
    file_.write("cycle,cell,potential,refractoryLeft");
    file_.write(lineEnd);
}

void TraceCsv::cycleFinished(const Simulation& simulation, std::int32_t cycle) {
    const std::string cycleText = std::to_string(cycle) + ",";
    for (const TZelle* cell = simulation.network.cells; cell; cell = cell->next) {
        // Assigning to the member drops the previous row but lets its storage be reused.
        row_ = cycleText;
        row_ += csvField(cell->name);
        row_ += ',';
        row_ += realText(cell->potential);
        row_ += ',';
        row_ += std::to_string(cell->refractoryLeft);
        row_ += lineEnd;
        file_.write(row_);
    }
}

}  // namespace zn::batch
