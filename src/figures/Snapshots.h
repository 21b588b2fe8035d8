// The window's picture at every stop of the schedule, one PNG per stop named by its cycle: the
// pictures a teacher puts on a worksheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Text.h"
#include "tables/Observers.h"

namespace zn {
class Canvas;
class OutputSet;
}  // namespace zn

namespace zn::batch {

// "cycle-0042.png": the cycle the window shows, at least four digits so that the files of a
// run sort by cycle.
std::string snapshotName(std::int32_t cycle);

// Why the pictures cannot go into the folder, checked before the run, or empty when they can:
// it must be a folder we can write into or, when missing, one we can make in its parent.
std::string snapshotFolderProblem(const std::string& folder);

// Makes the folder when it is missing; throws IoError naming it when it cannot.
void prepareSnapshotFolder(const std::string& folder);

class Snapshots : public CycleObserver {
  public:
    // The schedule text is the one the simulation reads, to see where it stops; the pictures
    // go among the run's outputs, replaced with them.
    Snapshots(std::string folder, Text scheduleText, OutputSet& outputs);

    void cycleStarting(const Simulation& simulation) override;
    void cycleFinished(const Simulation& simulation, std::int32_t cycle) override;

    // Called when the window has finished a command: writes its picture into a file of the
    // outputs, completed at once, if the last cycle stopped at a stop mark or at the end of the
    // schedule. Throws IoError.
    void take(const Canvas& window);
    const std::vector<std::string>& written() const { return written_; }

  private:
    std::string folder_;
    Text scheduleText_;
    OutputSet& outputs_;
    bool stopMarkDue_ = false;
    bool doneBefore_ = false;
    bool stopped_ = false;
    std::int32_t stopCycle_ = 0;
    std::vector<std::string> written_;
};

}  // namespace zn::batch
