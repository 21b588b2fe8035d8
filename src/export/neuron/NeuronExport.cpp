// The NEURON export: the records as the project's reader loaded them, written exactly (reals as
// hexadecimal floating point), cells by their place in list order, so that NEURON's driver needs
// no reader of the description language.
#include "export/neuron/NeuronExport.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "export/neuron/NeuronFiles.h"
#include "model/Network.h"
#include "platform/OutputFile.h"
#include "sim/Schedule.h"
#include "tables/CsvRecorders.h"

namespace zn::batch {

namespace {

constexpr std::string_view stopMark = "***";
constexpr int indexDigits = 20;

// Exact: hexadecimal floating point reads back as the same 64-bit value.
void appendReal(std::string& out, double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex);
    out += ' ';
    out.append(buffer, result.ptr);
}

void appendInteger(std::string& out, std::int64_t value) {
    out += ' ';
    out += std::to_string(value);
}

void appendHex(std::string& out, std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    out += ' ';
    if (bytes.empty())
        out += '-';
    for (unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
}

std::unordered_map<const TZelle*, std::int64_t> gids(const Network& network) {
    std::unordered_map<const TZelle*, std::int64_t> places;
    std::int64_t gid = 0;
    for (const TZelle* cell = network.cells; cell; cell = cell->next)
        places.emplace(cell, gid++);
    return places;
}

struct Input {
    std::int64_t source;
    std::int64_t place;
    const TSynapse* synapse;
};

void writeFile(const std::string& path, std::string_view bytes, bool executable) {
    OutputFile file(path, OutputFile::Mode::Replace);
    file.write(bytes);
    file.close();
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::perms mode =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
        fs::perms::others_read |
        (executable ? fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec
                    : fs::perms::none);
    fs::permissions(path, mode, error);
    if (error)
        throw IoError(path, error.message());
}

}  // namespace

NetworkRecords networkRecords(Network& network) {
    const std::unordered_map<const TZelle*, std::int64_t> places = gids(network);
    std::vector<std::vector<Input>> inputs(places.size());
    std::int64_t place = 0;
    for (const TZelle* cell = network.cells; cell; cell = cell->next) {
        for (const TSynapse* synapse = cell->synapses; synapse; synapse = synapse->next) {
            // A synapse without a target stops the load with a network error before any export.
            if (synapse->target)
                inputs[static_cast<std::size_t>(places.at(synapse->target))].push_back(
                    {places.at(cell), place, synapse});
            ++place;
        }
    }
    NetworkRecords records;
    std::string& out = records.cells;
    out =
        "# cell GID NAME FIELD r refractoryLeft s a potential v vRest g h (NAME the name's bytes,"
        " FIELD the name as the CSV tables write it), then each synapse ending on it in list"
        " order: synapse SOURCE PLACE d countdown w w0 i m l\n";
    std::int64_t gid = 0;
    for (const TZelle* cell = network.cells; cell; cell = cell->next, ++gid) {
        char entry[indexDigits + 2];
        std::snprintf(entry, sizeof entry, "%0*zu\n", indexDigits, out.size());
        records.index += entry;
        out += "cell";
        appendInteger(out, gid);
        appendHex(out, cell->name());
        appendHex(out, nameField(cell->name()));
        appendInteger(out, cell->r);
        appendInteger(out, cell->refractoryLeft());
        for (double value :
             {cell->s, cell->a, cell->potential(), cell->v, cell->vRest, cell->g, cell->h})
            appendReal(out, value);
        out += '\n';
        for (const Input& input : inputs[static_cast<std::size_t>(gid)]) {
            const TSynapse& synapse = *input.synapse;
            out += "synapse";
            appendInteger(out, input.source);
            appendInteger(out, input.place);
            appendInteger(out, synapse.d);
            appendInteger(out, network.countdown(synapse));
            for (double value : {synapse.w, synapse.w0, synapse.i, synapse.m, synapse.l})
                appendReal(out, value);
            out += '\n';
        }
    }
    char entry[indexDigits + 2];
    std::snprintf(entry, sizeof entry, "%0*zu\n", indexDigits, out.size());
    records.index += entry;
    return records;
}

ScheduleRecords scheduleRecords(const Network& network, const Text& schedule,
                                std::optional<std::int32_t> cycles) {
    const std::unordered_map<const TZelle*, std::int64_t> places = gids(network);
    ScheduleRecords records;
    ScheduleReader reader;
    reader.start(schedule);
    // The schedule step of every cycle in turn, passing over the cycles without an entry; the
    // run ends with the cycle whose step ends the schedule, unless a cycle count is given.
    const std::int64_t limit = cycles ? *cycles : INT32_MAX;
    std::int64_t cycle = 0;
    bool ended = false;
    while (!ended && cycle < limit) {
        if (reader.nextCycle < cycle) {
            ended = true;
            break;
        }
        if (reader.nextCycle > cycle) {
            cycle = reader.nextCycle;
            continue;
        }
        while (!ended && reader.nextCycle == cycle) {
            if (reader.nextName == stopMark) {
                records.lines += "stop " + std::to_string(cycle) + "\n";
            } else if (const TZelle* cell = network.findCell(reader.nextName)) {
                records.lines += "stimulus " + std::to_string(cycle) + " " +
                                 std::to_string(places.at(cell)) + "\n";
            }
            ended = !reader.advance(schedule);
        }
        if (!ended)
            ++cycle;
    }
    records.cycles = cycles ? *cycles : cycle + 1;
    return records;
}

void exportNeuron(Network& network, const Text& schedule, const ExportRun& run,
                  const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw IoError(folder, error.message());
    const std::string base = folder + "/";
    for (const NeuronFile& file : neuronFiles())
        writeFile(base + file.name, std::string_view(file.bytes.data(), file.bytes.size()),
                  file.executable);

    const NetworkRecords records = networkRecords(network);
    writeFile(base + "cells.txt", records.cells, false);
    writeFile(base + "cells.idx", records.index, false);
    const ScheduleRecords stimuli = scheduleRecords(network, schedule, run.cycles);
    writeFile(
        base + "schedule.txt",
        "# stimulus CYCLE GID: potential := s + 10; stop CYCLE: a stop mark\n" + stimuli.lines,
        false);
    std::string settings = "format zellnetz-neuron 1\n";
    settings += "cells " + std::to_string(network.cellCount()) + "\n";
    settings += "synapses " + std::to_string(network.synapseCount()) + "\n";
    settings += "cycles " + std::to_string(stimuli.cycles) + "\n";
    settings += "seed " + std::to_string(run.seed) + "\n";
    settings += "percent " + std::to_string(run.transmitPercent) + "\n";
    writeFile(base + "run.txt", settings, false);
}

}  // namespace zn::batch
