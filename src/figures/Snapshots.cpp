// Watches each cycle for a stop of the schedule and writes the window's picture once the command
// that ran it has finished drawing.
#include "figures/Snapshots.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "figures/PngFile.h"
#include "figures/ScheduleAhead.h"
#include "platform/OutputSet.h"
#include "platform/ShellQuote.h"
#include "sim/Simulation.h"

namespace zn::batch {

// Turns a stop of the schedule into one PNG of the window. Before a cycle the schedule is read
// ahead for a stop mark, after it the stop is recorded, and a later call to take writes the
// picture. Stops that follow each other without a take between them leave one picture, named after
// the last.
std::string snapshotName(std::int32_t cycle) {
    std::string digits = std::to_string(cycle);
    // Pads to four digits so that names sort by cycle up to 9999: 7 gives cycle-0007.png. Negative
    // numbers are left alone, as the zeros would land before the sign.
    if (cycle >= 0 && digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return "cycle-" + digits + ".png";
}

std::string snapshotFolderProblem(const std::string& folder) {
    struct stat place {};
    if (::stat(folder.c_str(), &place) == 0) {
        if (!S_ISDIR(place.st_mode))
            return "it is not a folder";
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            return std::strerror(errno);
        return {};
    }
    // Only a missing folder may still be created, so just that case goes on to examine the parent.
    if (errno != ENOENT)
        return std::strerror(errno);
    // Trailing slashes are skipped first: "out/shots/" has the parent "out", "shots" has "." and
    // "/shots" has "/".
    const std::size_t end = folder.find_last_not_of('/');
    const std::size_t slash =
        end == std::string::npos ? std::string::npos : folder.find_last_of('/', end);
    const std::string parent = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : folder.substr(0, slash);
    if (::stat(parent.c_str(), &place) != 0)
        return "folder " + shellQuoted(parent) + ": " + std::strerror(errno);
    if (!S_ISDIR(place.st_mode))
        return shellQuoted(parent) + " is not a folder";
    if (::access(parent.c_str(), W_OK | X_OK) != 0)
        return "folder " + shellQuoted(parent) + ": " + std::strerror(errno);
    return {};
}

void prepareSnapshotFolder(const std::string& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return;
    // Creates one level only, which is why the parent must exist already.
    if (!std::filesystem::create_directory(folder, error))
        throw IoError(folder, error ? error.message() : "it is not a folder");
}

Snapshots::Snapshots(std::string folder, Text scheduleText, OutputSet& outputs)
    : folder_(std::move(folder)), scheduleText_(std::move(scheduleText)), outputs_(outputs) {
    if (!folder_.empty() && folder_.back() != '/')
        folder_ += '/';
}

void Snapshots::cycleStarting(const Simulation& simulation) {
    // Has to look before the cycle runs, while its entries are still ahead of the reader.
    const std::vector<std::string> due = entriesDue(simulation, scheduleText_);
    stopMarkDue_ = std::find(due.begin(), due.end(), "***") != due.end();
    doneBefore_ = simulation.scheduleDone;
}

void Snapshots::cycleFinished(const Simulation& simulation, std::int32_t cycle) {
    // The schedule running out during this cycle counts as a stop too; doneBefore_ keeps later
    // cycles from counting again.
    if (stopMarkDue_ || (!doneBefore_ && simulation.scheduleDone)) {
        stopped_ = true;
        stopCycle_ = cycle;
    }
}

void Snapshots::take(const Canvas& window) {
    if (!stopped_)
        return;
    // Cleared before writing, so a failed write is not tried again by the next call.
    stopped_ = false;
    const std::string path = folder_ + snapshotName(stopCycle_);
    OutputFile& file = outputs_.open(path);
    writePng(window, file);
    file.complete();
    written_.push_back(path);
}

}  // namespace zn::batch
