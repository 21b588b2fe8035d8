// The NEURON export: a folder that runs the loaded network on NEURON over MPI, with the cell
// mechanism, its driver, the network's records, the schedule's stimuli and the run's settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Text.h"

namespace zn {
class Network;
}

namespace zn::batch {

struct ExportRun {
    // Cycles to run; without it, until the schedule ends.
    std::optional<std::int32_t> cycles;
    std::uint64_t seed = 0;
    std::int32_t transmitPercent = 100;
};

// The records of a network as loaded, cells by their place in list order (the gid), each with the
// synapses that end on it in list order; and an index of where each cell's record begins.
struct NetworkRecords {
    std::string cells;
    std::string index;
};
NetworkRecords networkRecords(Network& network);

// The schedule's stimuli ("stimulus CYCLE GID") and stop marks ("stop CYCLE") in the order the
// schedule applies them, for the cycles below the run's count; and that count.
struct ScheduleRecords {
    std::string lines;
    std::int64_t cycles = 0;
};
ScheduleRecords scheduleRecords(const Network& network, const Text& schedule,
                                std::optional<std::int32_t> cycles);

// Why the export cannot make `folder`, checked before the network is loaded, or empty when it
// can: what stands there must be missing or an empty folder, and the nearest folder above it
// that is there must be writable.
std::string exportFolderProblem(const std::string& folder);

// Writes the folder, built whole under a temporary name beside it and then renamed to it (the
// folders above it made when missing). Throws IoError when a file cannot be written, leaving no
// part of the folder behind; Interrupted likewise. Once the folder is in place, a second signal
// says `lastWordsOnceWritten` (when given).
void exportNeuron(Network& network, const Text& schedule, const ExportRun& run,
                  const std::string& folder, const char* lastWordsOnceWritten = nullptr);

}  // namespace zn::batch
