// The NEURON export: the records as the project's reader loaded them, written exactly (reals as
// hexadecimal floating point), cells by their place in list order, so that NEURON's driver needs
// no reader of the description language.
#include "export/neuron/NeuronExport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "export/neuron/NeuronFiles.h"
#include "model/Network.h"
#include "platform/Interrupt.h"
#include "platform/OutputFile.h"
#include "platform/ShellQuote.h"
#include "platform/TemporaryFiles.h"
#include "platform/TemporaryNames.h"
#include "sim/Schedule.h"
#include "tables/CsvRecorders.h"

namespace zn::batch {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view stopMark = "***";
constexpr const char* notEmpty = "it holds files already; the export makes a folder of its own";
// Enough for the largest 64-bit size, which has 20 digits. With its line feed each index line is
// 21 bytes, so the entry of cell n starts at byte 21 * n and can be read without going through
// those before it.
constexpr int indexDigits = 20;

// Exact: hexadecimal floating point reads back as the same 64-bit value.
void appendReal(std::string& out, double value) {
    char buffer[64];
    // The shortest exact form, without a 0x prefix: 1.5 becomes 1.8p+0. It fits the buffer with
    // room to spare, so the error code is not looked at.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex);
    out += ' ';
    out.append(buffer, result.ptr);
}

void appendInteger(std::string& out, std::int64_t value) {
    out += ' ';
    out += std::to_string(value);
}

// Hex keeps spaces and line feeds in a name from breaking the record apart: "A 1" becomes 412031.
// An empty name becomes "-", so the number of fields on the line stays the same.
void appendHex(std::string& out, std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    out += ' ';
    if (bytes.empty())
        out += '-';
    // Unsigned, since a byte from 0x80 up could otherwise be negative and index outside the
    // digits.
    for (unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
}

// Numbers the cells from 0 along the list. networkRecords and scheduleRecords each build this map,
// and their gids agree as long as the list does not change in between.
std::unordered_map<const TZelle*, std::int64_t> gids(const Network& network) {
    std::unordered_map<const TZelle*, std::int64_t> places;
    std::int64_t gid = 0;
    for (const TZelle* cell = network.cells; cell; cell = cell->next)
        places.emplace(cell, gid++);
    return places;
}

// A synapse seen from the cell it ends on: the gid of the cell that owns it and its place among
// all synapses, counted cell by cell in list order.
struct Input {
    std::int64_t source;
    std::int64_t place;
    const TSynapse* synapse;
};

// "out/run" for "out/run/": the folder's own name, which its temporary is named after.
std::string withoutLastSlashes(std::string folder) {
    // With a slash left at the end, parent_path would give the folder itself instead of the one
    // above it. A lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The export's folder, filled under a temporary name beside the one asked for and renamed to it
// whole once every file is on the disk; removed, with what it holds, unless it got there.
class FolderUnderway {
  public:
    explicit FolderUnderway(const std::string& folder) : folder_(withoutLastSlashes(folder)) {
        const fs::path parent = fs::path(folder_).parent_path();
        std::error_code error;
        if (!parent.empty())
            fs::create_directories(parent, error);
        if (error)
            throw IoError(folder_, error.message());
        // Clears away what staleTemporaries finds for this folder. A failure here is not reported,
        // as it does not keep the new folder from being made.
        for (const std::string& stale : staleTemporaries(folder_))
            fs::remove_all(stale, error);
        std::string temporary = temporaryName(folder_);
        if (::mkdir(temporary.c_str(), 0777) != 0)
            throw IoError(folder_, std::strerror(errno));
        // Set only once mkdir has succeeded. An exception before this leaves nothing of this
        // export to remove, and the destructor does not run for an object whose constructor threw.
        temporary_ = std::move(temporary);
        TemporaryFiles::add(temporary_);
    }
    // An empty name means that place has renamed the folder; otherwise the export did not finish
    // and its files go. The error code overload is used because a destructor must not throw.
    ~FolderUnderway() {
        if (temporary_.empty())
            return;
        std::error_code ignored;
        fs::remove_all(temporary_, ignored);
        forgetAll();
    }
    FolderUnderway(const FolderUnderway&) = delete;
    FolderUnderway& operator=(const FolderUnderway&) = delete;

    void write(const std::string& name, std::string_view bytes, bool executable) {
        const std::string path = temporary_ + "/" + name;
        // Registered before the file is created, so there is no moment when it exists without its
        // name being known.
        TemporaryFiles::add(path);
        files_.push_back(path);
        try {
            OutputFile file(path, OutputFile::Mode::Truncate);
            file.write(bytes);
            file.close();
        } catch (const IoError& error) {
            // Names the file by the folder the user asked for, not by the temporary path, which
            // will be gone when the message is read.
            throw IoError(folder_ + "/" + name, error.reason());
        }
        // Sets the mode outright, 0644 or 0755 for an executable, whatever the umask left when the
        // file was created.
        const fs::perms mode =
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
            fs::perms::others_read |
            (executable ? fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec
                        : fs::perms::none);
        std::error_code error;
        fs::permissions(path, mode, error);
        if (error)
            throw IoError(folder_ + "/" + name, error.message());
    }

    // Renames the folder into place (over an empty folder of its name), with no signal between
    // the rename, forgetting the temporary names and the words a second signal says.
    void place(const char* lastWordsOnceWritten) {
        // The order matters for a crash: the folder's entries are synced before the rename, so
        // that the final name does not show a folder with files missing, and the parent is synced
        // after it, so that the rename itself lasts.
        syncFolder(temporary_);
        {
            const HeldInterrupts held;
            // rename replaces an empty folder but refuses one that holds files, so files put there
            // after exportFolderProblem looked are kept. On failure temporary_ is still set and
            // the destructor cleans up.
            if (::rename(temporary_.c_str(), folder_.c_str()) != 0)
                throw IoError(folder_, errno == ENOTEMPTY || errno == EEXIST
                                           ? std::string(notEmpty)
                                           : std::string(std::strerror(errno)));
            forgetAll();
            // Tells the destructor that there is nothing left to remove.
            temporary_.clear();
            if (lastWordsOnceWritten)
                changeLastWords(lastWordsOnceWritten);
        }
        // A plain name such as "run" has no parent path; its parent is the current folder.
        const std::string parent = fs::path(folder_).parent_path().string();
        syncFolder(parent.empty() ? "." : parent);
    }

  private:
    void forgetAll() {
        for (const std::string& file : files_)
            TemporaryFiles::forget(file);
        TemporaryFiles::forget(temporary_);
    }

    std::string folder_;
    std::string temporary_;
    std::vector<std::string> files_;
};

}  // namespace

// Works in two passes. The first sorts the synapses by the cell they end on, since the network
// hangs them on the cell they start from; the second writes each cell followed by its inputs.
// Walking the list in order in the first pass is what puts each cell's inputs in list order.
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
            // Counted for a synapse without a target too, so the place stays its position among
            // all synapses.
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
        // Looks for an interrupt at the first cell and then once in 4096. The exception unwinds
        // through exportNeuron, where the unfinished folder is removed.
        if (gid % 4096 == 0)
            throwIfInterrupted();
        char entry[indexDigits + 2];
        // The length of the text so far is the byte offset at which this cell's record begins, so
        // it must be taken before anything of the record is added. The offset counts the heading
        // line too.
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
    // One entry more than there are cells: the end of the text. The record of cell n thus lies
    // between entries n and n + 1, for the last cell as well.
    char entry[indexDigits + 2];
    std::snprintf(entry, sizeof entry, "%0*zu\n", indexDigits, out.size());
    records.index += entry;
    return records;
}

// Goes through the schedule without running the network and notes what each cycle would apply. If
// the last entry is in cycle 5 and no count is given, the loop ends with cycle at 5 and the run
// has 6 cycles. A given count is returned as it is, even when the schedule ends earlier.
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
        // An entry for a cycle already passed ends the schedule. With entries for cycles 5 and
        // then 3, the step of cycle 6 meets the late one, which makes 7 cycles.
        if (reader.nextCycle < cycle) {
            ended = true;
            break;
        }
        // Jumps straight to the next entry's cycle, then goes back to the loop's test, because
        // that cycle may lie at or beyond the limit.
        if (reader.nextCycle > cycle) {
            cycle = reader.nextCycle;
            continue;
        }
        while (!ended && reader.nextCycle == cycle) {
            // Tested before the cell names, so an entry of this name is a stop mark even if a cell
            // bears it. A name that is neither adds no line but is still passed over.
            if (reader.nextName == stopMark) {
                records.lines += "stop " + std::to_string(cycle) + "\n";
            } else if (const TZelle* cell = network.findCell(reader.nextName)) {
                records.lines += "stimulus " + std::to_string(cycle) + " " +
                                 std::to_string(places.at(cell)) + "\n";
            }
            ended = !reader.advance(schedule);
        }
        // Left alone when the schedule has ended, since the count below is taken from the cycle
        // that ended it.
        if (!ended)
            ++cycle;
    }
    records.cycles = cycles ? *cycles : cycle + 1;
    return records;
}

std::string exportFolderProblem(const std::string& folder) {
    std::error_code error;
    fs::path place = withoutLastSlashes(folder);
    // Looks at the entry itself, not at what a link points to, so a dangling link counts as
    // something standing there and is reported as not a folder.
    if (fs::exists(fs::symlink_status(place, error))) {
        if (!fs::is_directory(place, error))
            return "it is not a folder";
        if (!fs::is_empty(place, error))
            return notEmpty;
    }
    // The nearest folder that is there must take the new ones.
    place = fs::absolute(place, error).parent_path();
    // Climbs to the first folder that exists: for /data/a/b/run with only /data there, it stops at
    // /data. The path was made absolute so that the climb can go above the current folder; the
    // root ends it.
    while (!place.empty() && !fs::exists(place, error) && place != place.root_path())
        place = place.parent_path();
    if (!fs::is_directory(place, error))
        return shellQuoted(place.string()) + " is not a folder";
    // Making an entry in a folder takes both the right to write to it and the right to search it.
    if (::access(place.c_str(), W_OK | X_OK) != 0)
        return "folder " + shellQuoted(place.string()) + ": " + std::strerror(errno);
    return {};
}

void exportNeuron(Network& network, const Text& schedule, const ExportRun& run,
                  const std::string& folder, const char* lastWordsOnceWritten) {
    // Lives for the whole export: an exception from any step below runs its destructor, which
    // removes the files written so far.
    FolderUnderway underway(folder);
    for (const NeuronFile& file : neuronFiles())
        underway.write(file.name, std::string_view(file.bytes.data(), file.bytes.size()),
                       file.executable);

    const NetworkRecords records = networkRecords(network);
    underway.write("cells.txt", records.cells, false);
    // Holds byte offsets into cells.txt, so both must come from the same records and cells.txt
    // must be written unchanged.
    underway.write("cells.idx", records.index, false);
    const ScheduleRecords stimuli = scheduleRecords(network, schedule, run.cycles);
    underway.write(
        "schedule.txt",
        "# stimulus CYCLE GID: potential := s + 10; stop CYCLE: a stop mark\n" + stimuli.lines,
        false);
    std::string settings = "format zellnetz-neuron 1\n";
    settings += "cells " + std::to_string(network.cellCount()) + "\n";
    settings += "synapses " + std::to_string(network.synapseCount()) + "\n";
    // Taken from the schedule's records, not from run.cycles, which may be empty; the schedule
    // must therefore be read before the settings are written.
    settings += "cycles " + std::to_string(stimuli.cycles) + "\n";
    settings += "seed " + std::to_string(run.seed) + "\n";
    settings += "percent " + std::to_string(run.transmitPercent) + "\n";
    underway.write("run.txt", settings, false);
    // Comes last, because after it the folder is no longer removed when something fails.
    underway.place(lastWordsOnceWritten);
}

}  // namespace zn::batch
