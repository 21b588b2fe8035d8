// The history of one simulation: every cycle it has passed can be shown again exactly as it was,
// from checkpoints and a replay, and the cells and synapses can be asked about. It follows the
// commands a front end gives through the simulation's hooks, whichever gives them.
//
// A checkpoint keeps what a cycle reads or writes (values as words against the first cycle's,
// the generator, the schedule reader, the flags, the canvas's tools) and, with a window, the
// pixels of the boxes a cycle draws in against the picture at the start of its epoch (the load
// or the last redraw). Checkpoints are taken while taking them costs at most a share of the
// cycles' time, thinned by their distance from the cycle shown and from the furthest one, and
// within a memory bound; the first cycle's, and those after outside changes, always stay.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "history/CycleRecords.h"
#include "history/HitTest.h"
#include "history/Questions.h"
#include "history/SavedState.h"
#include "sim/SimulationHooks.h"

namespace zn {
class Canvas;
class Form;
class Simulation;
class ViewWindow;
struct Rect;
}  // namespace zn

namespace zn::history {

class Epoch;

struct HistorySettings {
    // What the checkpoints, their pictures and the records of firings and weights may take
    // together. Cycle 0's checkpoint and those after outside changes are kept beyond it.
    std::size_t memoryBytes = std::size_t{32} << 20;
    // Checkpoints per doubling of the distance from the cycle shown and from the furthest one.
    int density = 16;
    // Taking checkpoints costs at most this share of the time the cycles take; a large network's
    // checkpoints lie further apart than a small one's.
    double costShare = 0.02;
    // When above 0, a checkpoint after every so many cycles instead, whatever they cost.
    std::int32_t everyCycles = 0;
    // Networks with at most this many synapses have every weight compared after each cycle and
    // its changes recorded; the weights of larger ones are found by a replay when asked for.
    std::size_t recordWeightsUpTo = 20000;
};

// Any of the conditions ends the run after the cycle in which it first holds.
struct Until {
    // The cell of this id fires.
    std::optional<std::uint32_t> cellFires;
    struct PotentialAtLeast {
        std::uint32_t cell;
        double value;
    };
    // The cell's potential is the value or more after a cycle.
    std::optional<PotentialAtLeast> potentialReaches;
    // The cycle of this number has run.
    std::optional<std::int32_t> lastCycle;
    // As a run until stop: the schedule's stop marks and its end end it too, and once the
    // schedule has ended the run is refused. Without it the run needs a lastCycle.
    bool atStopMark = true;
};

struct Reached {
    enum class What { cellFired, potentialReached, lastCycle, stopMark };
    // The number of the cycle after which it held, as --spikes numbers the cycles; the
    // simulation's cycle is one past it.
    std::int32_t cycle;
    What what;  // the first in this order, where several hold
    bool operator==(const Reached&) const = default;
};

class History {
  public:
    // A history of the simulation alone, without pictures (for scripts and measurements).
    explicit History(Simulation& simulation, HistorySettings settings = {});
    // With the window the simulation draws on; a form's visible controls keep their own pixels
    // when a picture is put back. For the program's window: History(w.simulation(), w, &w).
    History(Simulation& simulation, ViewWindow& window, const Form* form = nullptr,
            HistorySettings settings = {});
    // Gives the simulation back the hooks it had.
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // The commands, as Space and "u" give them; the window's own handlers do the same, and the
    // history follows them alike. A restart ("Neustart") starts the history anew from the state
    // it leaves (the random generator goes on where it was).
    void step();
    // Refused (false) once the schedule has ended.
    bool runUntilStop();
    // None when the run is refused, when no cycle would run (the last cycle has passed, a
    // cell id is out of range, neither stop marks nor a last cycle would end it) or when the
    // network is faulty.
    std::optional<Reached> runUntil(const Until& until);
    // Shows the state after `cycle` cycles exactly as a fresh program that ran them (and the
    // redraws and other noted changes before the last of them) has it: state dump, pictures,
    // generator. From the nearest checkpoint at or before it and a replay without pacing or
    // presenting; beyond the furthest cycle it runs on to it. Cycles before the history began
    // are not kept: it goes to its first cycle. The window's controls stay as they are now, and
    // the log, a file, gets no lines from a replay.
    void goTo(std::int32_t cycle);

    // What changes the state between cycles outside the simulation's hooks. A redraw (a click
    // on the window, or a paint) is found by itself once the next cycle starts, as long as it
    // happens after a cycle; a front end that redraws should still note it. A change of the
    // cells' or synapses' values by a front end must be noted: the records after it are dropped.
    void noteRedraw();
    void noteStateChange();

    std::int32_t cycle() const;
    std::int32_t earliest();
    std::int32_t furthest();

    // The cell or synapse of the id, none when there is none; firings and weights before the
    // current cycle only.
    std::optional<CellInfo> cell(std::uint32_t id);
    std::optional<SynapseDetail> synapse(std::uint32_t id);
    // The ids of the cells that fired in the cycle of this number, in the order they fired;
    // none for a cycle the history has not passed.
    std::vector<std::uint32_t> firedIn(std::int32_t cycle);
    Hit at(int x, int y);

    std::size_t memoryBytes() const;
    std::size_t checkpointCount() const { return checkpoints_.size(); }

  private:
    class Hooks;
    friend class Hooks;

    struct Checkpoint {
        Scalars scalars;
        std::vector<std::uint8_t> state;  // the words against those of the first cycle
        std::uint32_t epoch = 0;
        std::vector<std::uint8_t> pixels;  // the epoch's region against its start
        bool pinned = false;
        bool outside = false;  // the state with which its cycle began after an outside change
        std::size_t bytes() const;
    };
    // Live: as the front end runs them. Quiet: a replay that draws but neither paces, presents,
    // logs nor tells the front end's hooks of firings. Silent: a replay for a question, which
    // draws nothing either and leaves no checkpoints.
    enum class Mode { live, quiet, silent };
    // The first checkpoint of the history, one the policy asks for, and the state with which a
    // cycle began after an outside change: the first and the last start an epoch of pictures
    // and are never thinned out.
    enum class Kind { first, regular, outside };

    History(Simulation& simulation, ViewWindow* window, const Form* form, HistorySettings settings);

    Canvas* canvas();
    // Starts the history anew after a restart, or on first use.
    void sync();
    void startAnew();

    // What the hooks report.
    void cycleStarting();
    void cellFired(const TZelle& cell);
    void cycleEnded();

    // Something has changed the state or the picture since the last cycle or checkpoint.
    bool outsidePending() const;
    void outsideChange(bool stateChanged);
    void considerCheckpoint();
    void takeCheckpoint(Kind kind);
    void startEpoch();
    void useEpoch(std::uint32_t epoch);
    void restore(const Checkpoint& checkpoint, bool pixels);
    void dropCheckpointsFrom(std::int64_t key);
    void dropUnusedEpochs();
    void keepWithinBounds();
    std::vector<Rect> keptBoxes() const;
    // Runs cycles without pacing or presenting until the simulation's cycle is `to`.
    void runTo(std::int32_t to, Mode mode);
    // Runs the cycles from the first to `to` again silently, telling fired(cell) of each firing
    // and cycleDone() after each cycle, and puts the state back as it was.
    void walk(std::int32_t to, const std::function<void(const TZelle*)>& fired,
              const std::function<void()>& cycleDone);
    std::vector<std::int32_t> firingsOf(std::uint32_t place);
    void checkUntil(std::int32_t ran);

    Simulation& simulation_;
    ViewWindow* window_;
    const Form* form_;
    HistorySettings settings_;
    std::unique_ptr<Hooks> hooks_;
    SimulationHooks* frontHooks_;

    bool started_ = false;
    bool restartPending_ = false;
    bool redrawNoted_ = false;
    bool stateChangeNoted_ = false;
    bool counterMovedAtRest_ = false;
    // The state shown is the one with which the cycle at position_ began after an outside
    // change, as its checkpoint keeps it.
    bool afterOutside_ = false;
    Mode mode_ = Mode::live;
    bool recording_ = false;
    std::int32_t first_ = 0;
    std::int32_t position_ = 0;
    std::int32_t furthest_ = 0;
    std::int32_t focus_ = 0;
    // The first cycle whose firings and weight changes are still recorded.
    std::int32_t recordedFrom_ = 0;

    std::vector<std::uint32_t> firstWords_;
    std::vector<std::uint32_t> words_;  // room for a capture
    std::vector<std::uint32_t> sources_;
    // By 2 cycle, plus 1 for the state with which the cycle began after an outside change.
    std::map<std::int64_t, Checkpoint> checkpoints_;
    std::map<std::uint32_t, std::unique_ptr<Epoch>> epochs_;
    std::uint32_t epoch_ = 0;
    std::uint32_t nextEpoch_ = 0;

    FiringRecord firings_;
    WeightRecord weights_;
    bool weightsRecorded_ = false;

    using Clock = std::chrono::steady_clock;
    Clock::time_point cycleStart_;
    double secondsSince_ = 0;
    std::int32_t cyclesSince_ = 0;
    double lastCost_ = 0;

    const Until* until_ = nullptr;
    std::optional<Reached> reached_;
    const TZelle* watched_ = nullptr;  // the cell of until_->cellFires
    bool watchedFired_ = false;
    std::function<void(const TZelle*)> walkFired_;
    std::function<void()> walkCycleDone_;
};

}  // namespace zn::history
