// The history's bookkeeping: the first checkpoint, the cycles as they run, checkpoints taken,
// thinned and put back, the replays, and the questions and runs that use them.
#include "history/History.h"

#include <algorithm>
#include <iterator>

#include "history/CanvasPictures.h"
#include "history/CheckpointPolicy.h"
#include "history/Describe.h"
#include "history/HistoryHooks.h"
#include "history/WordRuns.h"
#include "model/RealBits.h"
#include "model/Wrapping.h"
#include "platform/Form.h"
#include "platform/StaticText.h"
#include "sim/Simulation.h"
#include "view/ViewWindow.h"

namespace zn::history {

namespace {

// Lets a simulation go back to earlier cycles by keeping encoded checkpoints and running forward
// again from one of them. The constructor puts its own hooks in front of those it finds. Around
// each cycle, cycleStarting, cellFired and cycleEnded detect changes made from outside, record
// cycles reached for the first time and decide when a checkpoint is due. goTo restores and reruns
// to move the simulation, while walk replays silently to answer questions about cycles the records
// do not cover. mode_ tells the handlers which kind of run is on.
constexpr std::int64_t nearFocusUpTo = 256;

// Gives each cycle two slots: cycle 5 has key 10, and 11 for its state after an outside change, so
// the map's order is the order of events. Doubling in 64 bits cannot overflow.
std::int64_t keyOf(std::int32_t cycle, bool outside) {
    return 2 * static_cast<std::int64_t>(cycle) + (outside ? 1 : 0);
}

// Runs its action when it goes out of scope, however the scope is left.
template <typename Action>
struct AtExit {
    Action action;
    ~AtExit() { action(); }
};
template <typename Action>
AtExit(Action) -> AtExit<Action>;

double secondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

std::size_t History::Checkpoint::bytes() const {
    return sizeof(Checkpoint) + state.capacity() + pixels.capacity() +
           scalars.schedule.scheduleLine.capacity() + scalars.schedule.nextName.capacity();
}

History::History(Simulation& simulation, HistorySettings settings)
    : History(simulation, nullptr, nullptr, settings) {}

History::History(Simulation& simulation, ViewWindow& window, const Form* form,
                 HistorySettings settings)
    : History(simulation, &window, form, settings) {}

History::History(Simulation& simulation, ViewWindow* window, const Form* form,
                 HistorySettings settings)
    : simulation_(simulation),
      window_(window),
      form_(form),
      settings_(settings),
      frontHooks_(&simulation.hooks()) {
    // The hooks found here are kept by pointer and put back by the destructor, so both they and
    // the simulation must outlive the history.
    hooks_ = std::make_unique<Hooks>(*this, *frontHooks_);
    simulation_.setHooks(*hooks_);
}

History::~History() {
    simulation_.setHooks(*frontHooks_);
}

Canvas* History::canvas() {
    return window_ != nullptr ? &window_->canvas() : nullptr;
}

void History::sync() {
    // The constructor captures nothing; the first call here takes the simulation as it stands
    // then.
    if (!started_ || restartPending_)
        startAnew();
}

void History::startAnew() {
    Network& network = simulation_.network;
    checkpoints_.clear();
    epochs_.clear();
    first_ = position_ = furthest_ = focus_ = recordedFrom_ = simulation_.cycle;
    sources_ = synapseSources(network);
    // Every later state is encoded against these words, so they must be captured before the first
    // checkpoint is taken.
    captureWords(network, firstWords_);
    firings_.clear();
    weightsRecorded_ = network.synapseCount() <= settings_.recordWeightsUpTo;
    if (weightsRecorded_)
        weights_.start(network);
    else
        weights_.clear();
    started_ = true;
    restartPending_ = false;
    afterOutside_ = false;
    takeCheckpoint(Kind::first);
}

void History::step() {
    sync();
    simulation_.singleCycle();
}

bool History::runUntilStop() {
    sync();
    return simulation_.runUntilStop();
}

std::optional<Reached> History::runUntil(const Until& until) {
    sync();
    const std::size_t cells = simulation_.network.cellCount();
    // Without a stop mark or a last cycle the run might never end, so such a request is refused
    // even if it names a cell. A last cycle equal to the present one is accepted, as that cycle is
    // still to run.
    if ((until.cellFires && *until.cellFires >= cells) ||
        (until.potentialReaches && until.potentialReaches->cell >= cells) ||
        (until.lastCycle && *until.lastCycle < simulation_.cycle) ||
        (!until.atStopMark && !until.lastCycle) || simulation_.netError)
        return std::nullopt;
    until_ = &until;
    watched_ = until.cellFires ? simulation_.network.cellsInListOrder()[*until.cellFires] : nullptr;
    reached_.reset();
    // until_ points at the caller's object, so it must be cleared however the run ends, or a later
    // cycle would read it after its life.
    const AtExit done{[this] {
        until_ = nullptr;
        watched_ = nullptr;
    }};
    if (until.atStopMark) {
        if (!simulation_.runUntilStop())
            return std::nullopt;
    } else {
        simulation_.stopFlag = false;
        simulation_.zyklus();
    }
    return reached_;
}

void History::checkUntil(std::int32_t ran) {
    const Until& until = *until_;
    std::optional<Reached::What> what;
    // The order decides which reason is reported when several hold after the same cycle: a firing
    // comes before a potential, then the last cycle, then the stop mark.
    if (watchedFired_) {
        what = Reached::What::cellFired;
    } else if (until.potentialReaches &&
               simulation_.network.cellsInListOrder()[until.potentialReaches->cell]->potential() >=
                   until.potentialReaches->value) {
        what = Reached::What::potentialReached;
    } else if (until.lastCycle && ran == *until.lastCycle) {
        what = Reached::What::lastCycle;
    } else if (until.atStopMark && simulation_.stopFlag) {
        what = Reached::What::stopMark;
    }
    if (what)
        reached_ = Reached{ran, *what};
    // Without stop marks only the conditions end the run.
    simulation_.stopFlag = what.has_value() || (until.atStopMark && simulation_.stopFlag);
}

void History::goTo(std::int32_t cycle) {
    sync();
    // A faulty network runs no cycles.
    cycle = simulation_.netError ? first_ : std::max(cycle, first_);
    // The first checkpoint is never dropped and cycle is at least first_, so there is always an
    // entry before the upper bound. Asking with the plain key leaves out an outside change made at
    // the target cycle itself: going to 5 lands on the state before it.
    auto nearest = std::prev(checkpoints_.upper_bound(keyOf(cycle, false)));
    focus_ = cycle;
    // Forward from here is the shorter way, and keeps whatever was done since the last cycle.
    const std::int64_t here = keyOf(position_, afterOutside_ || outsidePending());
    // From 10 to 50, with the nearest checkpoint at 40, the keys are 20, 100 and 80, so the
    // checkpoint is restored. With the nearest at 8, key 16, the run goes on from 10. A change
    // made at 10 raises the key here to 21, so going to 10 restores and undoes it.
    const bool fromHere = here <= keyOf(cycle, false) && nearest->first <= here;
    if (!fromHere) {
        restore(nearest->second, true);
        // Every command but the first initialisation ends with the stop flag set.
        if (cycle > first_)
            simulation_.stopFlag = true;
    }
    runTo(cycle, Mode::quiet);
}

void History::runTo(std::int32_t to, Mode mode) {
    const AtExit back{[this, was = mode_, speed = simulation_.settings.speed] {
        mode_ = was;
        simulation_.settings.speed = speed;
    }};
    mode_ = mode;
    // As zellnetz-batch --no-pacing: a speed below 0 leaves out the pause.
    simulation_.settings.speed = -1;
    // The test is for equality, so the target must not lie behind the present cycle.
    while (simulation_.cycle != to && !simulation_.netError)
        simulation_.singleCycle();
}

void History::noteRedraw() {
    redrawNoted_ = true;
}

void History::noteStateChange() {
    stateChangeNoted_ = true;
}

std::int32_t History::cycle() const {
    return simulation_.cycle;
}

std::int32_t History::earliest() {
    sync();
    return first_;
}

std::int32_t History::furthest() {
    sync();
    return furthest_;
}

bool History::outsidePending() const {
    // A moved counter counts only if it had not already moved when the state was last taken,
    // restored or finished by a cycle; otherwise each later cycle would look like an outside
    // change.
    return stateChangeNoted_ || redrawNoted_ || (simulation_.counterMoved && !counterMovedAtRest_);
}

void History::cycleStarting() {
    cycleStart_ = Clock::now();
    // A silent replay moves the simulation on purpose; the checks below would take that for a
    // change from outside and discard the history.
    if (mode_ == Mode::silent)
        return;
    sync();
    if (simulation_.cycle != position_) {
        // The cycle number was set from outside: what came before no longer leads here.
        startAnew();
    } else if (outsidePending()) {
        outsideChange(stateChangeNoted_);
    }
    // Only a cycle reached for the first time is recorded; a rerun would enter its firings and
    // weights twice.
    recording_ = simulation_.cycle == furthest_;
    watchedFired_ = false;
}

void History::cellFired(const TZelle& cell) {
    if (mode_ == Mode::silent) {
        if (walkFired_)
            walkFired_(&cell);
        return;
    }
    if (recording_)
        firings_.add(&cell);
    // watched_ is null except during a runUntil that names a cell, so otherwise nothing matches.
    if (&cell == watched_)
        watchedFired_ = true;
}

void History::cycleEnded() {
    // Read before anything else, so that the bookkeeping below is not counted as time of the
    // cycle.
    const double seconds = secondsBetween(cycleStart_, Clock::now());
    if (mode_ == Mode::silent) {
        if (walkCycleDone_)
            walkCycleDone_();
        return;
    }
    // The cycle number has already moved on here: when it reads 43, cycle 42 has just run.
    const std::int32_t ran = wrappingSub(simulation_.cycle, 1);
    if (recording_) {
        firings_.close(ran);
        if (weightsRecorded_)
            weights_.close(simulation_.network, ran);
        furthest_ = simulation_.cycle;
        recording_ = false;
    }
    position_ = simulation_.cycle;
    afterOutside_ = false;
    // In a quiet run the focus stays on the cycle goTo is heading for, which considerCheckpoint
    // measures against.
    if (mode_ == Mode::live)
        focus_ = position_;
    counterMovedAtRest_ = simulation_.counterMoved;
    secondsSince_ += seconds;
    ++cyclesSince_;
    considerCheckpoint();
    if (until_ != nullptr)
        checkUntil(ran);
}

// The plain checkpoint of this cycle has a lower key than the one dropped from, so the state
// before the change can still be gone to. A redraw alone leaves the recorded firings and weights
// valid. A state change forgets them from this cycle on and moves furthest_ back, which makes
// cycleStarting record the coming cycles again.
void History::outsideChange(bool stateChanged) {
    // What was kept beyond this cycle followed from the state before the change.
    dropCheckpointsFrom(keyOf(position_, true));
    if (stateChanged) {
        firings_.dropFrom(position_);
        if (weightsRecorded_)
            weights_.dropFrom(position_);
        furthest_ = position_;
    }
    takeCheckpoint(Kind::outside);
}

void History::considerCheckpoint() {
    // A rerun often passes cycles that already have a checkpoint; it serves again, and the waiting
    // time starts over.
    if (checkpoints_.count(keyOf(position_, false)) != 0 ||
        checkpoints_.count(keyOf(position_, true)) != 0) {
        secondsSince_ = 0;
        cyclesSince_ = 0;
        return;
    }
    // On the way to a cycle gone to, checkpoints 1, 2, 4, ... cycles before it make the steps
    // back from there short.
    const std::int64_t ahead = static_cast<std::int64_t>(focus_) - position_;
    // The bit test holds for powers of two only. On the way to cycle 1000 this picks 744, 872, 936
    // and so on up to 998 and 999.
    const bool nearFocus =
        mode_ == Mode::quiet && ahead > 0 && ahead <= nearFocusUpTo && (ahead & (ahead - 1)) == 0;
    // A fixed interval takes precedence and ignores the focus. Otherwise a checkpoint waits until
    // the cycles have earned its cost: with a costShare of 0.05 and a last cost of 2 ms, that is
    // after 40 ms of cycles.
    const bool due = settings_.everyCycles > 0
                         ? cyclesSince_ >= settings_.everyCycles
                         : nearFocus || secondsSince_ * settings_.costShare >= lastCost_;
    if (due)
        takeCheckpoint(Kind::regular);
}

void History::takeCheckpoint(Kind kind) {
    const auto start = Clock::now();
    Checkpoint checkpoint;
    checkpoint.scalars = captureScalars(simulation_, canvas());
    captureWords(simulation_.network, words_);
    checkpoint.state = encodeRuns(words_, firstWords_);
    // A regular checkpoint can be had again by running the cycles before it. The first state and
    // one changed from outside cannot, so they are pinned.
    checkpoint.pinned = kind != Kind::regular;
    checkpoint.outside = kind == Kind::outside;
    if (Canvas* c = canvas()) {
        // The first picture, and one after an outside change, which may differ anywhere, start
        // an epoch.
        const auto current = epochs_.find(epoch_);
        // A canvas of another size needs a new epoch too, since a snapshot matches pixels with the
        // epoch's start by position alone.
        if (kind != Kind::regular || current == epochs_.end() ||
            current->second->width() != c->width() || current->second->height() != c->height()) {
            startEpoch();
        }
        checkpoint.epoch = epoch_;
        checkpoint.pixels = epochs_.at(epoch_)->snapshot(*c);
    }
    checkpoints_[keyOf(position_, kind == Kind::outside)] = std::move(checkpoint);
    counterMovedAtRest_ = simulation_.counterMoved;
    // The checkpoint now holds these changes, so they must not be taken for new ones before the
    // next cycle.
    redrawNoted_ = false;
    stateChangeNoted_ = false;
    lastCost_ = secondsBetween(start, Clock::now());
    secondsSince_ = 0;
    cyclesSince_ = 0;
    // Thinning follows once the new checkpoint is in the map, and its time stays out of lastCost_.
    keepWithinBounds();
}

void History::startEpoch() {
    if (const auto current = epochs_.find(epoch_); current != epochs_.end())
        current->second->retire();
    Canvas& c = *canvas();
    // The numbering goes on through startAnew, so a number left over in epoch_ does not match an
    // epoch made later.
    epoch_ = nextEpoch_++;
    epochs_[epoch_] = std::make_unique<Epoch>(c, cycleRegion(simulation_, c, window_->Height()));
}

void History::useEpoch(std::uint32_t epoch) {
    if (epoch == epoch_)
        return;
    if (const auto current = epochs_.find(epoch_); current != epochs_.end())
        current->second->retire();
    epoch_ = epoch;
    // The epoch returned to needs its start pixels at hand again, as the next regular checkpoint
    // is encoded against them.
    epochs_.at(epoch_)->resume();
}

void History::restore(const Checkpoint& checkpoint, bool pixels) {
    // The runs hold only the words that differ from the first state, so that state has to be laid
    // down first.
    words_ = firstWords_;
    applyRuns(checkpoint.state, words_);
    restoreWords(simulation_.network, words_);
    restoreScalars(checkpoint.scalars, simulation_, canvas());
    if (pixels && window_ != nullptr) {
        // The epoch becomes current together with its picture, so that checkpoints taken from here
        // on are compared with the right start.
        useEpoch(checkpoint.epoch);
        epochs_.at(checkpoint.epoch)->restore(checkpoint.pixels, *canvas(), keptBoxes());
    }
    position_ = checkpoint.scalars.cycle;
    afterOutside_ = checkpoint.outside;
    counterMovedAtRest_ = simulation_.counterMoved;
    redrawNoted_ = false;
    stateChangeNoted_ = false;
    secondsSince_ = 0;
    cyclesSince_ = 0;
}

std::vector<Rect> History::keptBoxes() const {
    std::vector<Rect> boxes;
    if (form_ != nullptr) {
        for (const StaticText* control : form_->controls()) {
            if (control->Visible)
                boxes.push_back(control->bounds());
        }
    }
    return boxes;
}

void History::dropCheckpointsFrom(std::int64_t key) {
    // lower_bound includes a checkpoint with exactly this key.
    checkpoints_.erase(checkpoints_.lower_bound(key), checkpoints_.end());
    dropUnusedEpochs();
}

void History::dropUnusedEpochs() {
    for (auto it = epochs_.begin(); it != epochs_.end();) {
        // The current epoch stays even when no checkpoint refers to it, as the next regular one
        // can still use it.
        const bool used = it->first == epoch_ ||
                          std::any_of(checkpoints_.begin(), checkpoints_.end(),
                                      [&](const auto& c) { return c.second.epoch == it->first; });
        it = used ? std::next(it) : epochs_.erase(it);
    }
}

void History::keepWithinBounds() {
    // The two lists run in parallel: thinOut answers with indexes into kept, and keys turns them
    // back into map keys.
    std::vector<Kept> kept;
    std::vector<std::int64_t> keys;
    std::size_t inCheckpoints = 0;
    for (const auto& [key, checkpoint] : checkpoints_) {
        kept.push_back({checkpoint.scalars.cycle, checkpoint.pinned, checkpoint.bytes()});
        keys.push_back(key);
        inCheckpoints += kept.back().bytes;
    }
    // Records, epochs and buffers are charged first: with a bound of 100 MB and 30 MB in those,
    // the checkpoints may take 70 MB. When nothing is left the budget is 0 rather than a wrapped
    // unsigned difference.
    const std::size_t others = memoryBytes() - inCheckpoints;
    const std::size_t budget = settings_.memoryBytes > others ? settings_.memoryBytes - others : 0;
    const std::vector<std::size_t> drops =
        thinOut(kept, focus_, furthest_, settings_.density, budget);
    for (const std::size_t k : drops)
        checkpoints_.erase(keys[k]);
    if (!drops.empty())
        dropUnusedEpochs();
    // Past the bound with only the checkpoints that must stay, the oldest records go, an
    // eighth of their cycles at a time; a question about them replays those cycles.
    while (memoryBytes() > settings_.memoryBytes && recordedFrom_ < furthest_ &&
           !(firings_.empty() && weights_.empty())) {
        // With records from cycle 0 and furthest_ at 80, the start moves to 10, then to 18. The
        // step of at least 1 keeps it moving when fewer than eight cycles remain.
        recordedFrom_ += std::max<std::int32_t>(1, (furthest_ - recordedFrom_) / 8);
        firings_.dropBefore(recordedFrom_, [](const TZelle*) {});
        if (weightsRecorded_)
            weights_.dropBefore(recordedFrom_);
    }
}

void History::walk(std::int32_t to, const std::function<void(const TZelle*)>& fired,
                   const std::function<void()>& cycleDone) {
    // What is shown now, and the bookkeeping the replay moves, come back at the end: nothing
    // is drawn meanwhile, so the pixels stay as they are.
    captureWords(simulation_.network, words_);
    // A copy is needed because restore overwrites words_ with the state of each checkpoint it puts
    // back.
    const std::vector<std::uint32_t> now = words_;
    const Scalars scalars = captureScalars(simulation_, canvas());
    const std::int32_t position = position_;
    const bool counterMovedAtRest = counterMovedAtRest_;
    const bool redrawNoted = redrawNoted_;
    const bool stateChangeNoted = stateChangeNoted_;
    const AtExit back{[this] {
        walkFired_ = nullptr;
        walkCycleDone_ = nullptr;
    }};
    walkFired_ = fired;
    walkCycleDone_ = cycleDone;
    // The first checkpoint stays for the life of the records, so every replay can begin at first_.
    restore(checkpoints_.begin()->second, false);
    while (simulation_.cycle != to && !simulation_.netError) {
        // The state an outside change left before this cycle, as the cycle began with it.
        if (const auto outside = checkpoints_.find(keyOf(simulation_.cycle, true));
            outside != checkpoints_.end())
            restore(outside->second, false);
        // Going one cycle at a time gives the lookup above its chance before each of them; running
        // alone could not reproduce an outside change.
        runTo(wrappingAdd(simulation_.cycle, 1), Mode::silent);
    }
    restoreWords(simulation_.network, now);
    restoreScalars(scalars, simulation_, canvas());
    position_ = position;
    counterMovedAtRest_ = counterMovedAtRest;
    redrawNoted_ = redrawNoted;
    stateChangeNoted_ = stateChangeNoted;
}

std::vector<std::int32_t> History::firingsOf(std::uint32_t place) {
    const TZelle* const cell = simulation_.network.cellsInListOrder()[place];
    std::vector<std::int32_t> cycles;
    // The replay covers the cycles before recordedFrom_ and the record those from it on. With
    // first_ at 0 and recordedFrom_ at 10, cycles 0 to 9 are replayed, so no firing is counted
    // twice and the list stays in order.
    if (recordedFrom_ > first_) {
        walk(
            recordedFrom_,
            [&](const TZelle* fired) {
                if (fired == cell)
                    cycles.push_back(simulation_.cycle);
            },
            nullptr);
    }
    firings_.forEach(position_, [&](std::int32_t cycle, const TZelle* fired) {
        if (fired == cell)
            cycles.push_back(cycle);
    });
    // A walk past the current cycle counts none beyond it.
    cycles.erase(std::lower_bound(cycles.begin(), cycles.end(), position_), cycles.end());
    return cycles;
}

std::vector<std::uint32_t> History::firedIn(std::int32_t cycle) {
    sync();
    std::vector<std::uint32_t> ids;
    // The cycle at position_ has not run yet in the state shown, so it has no firings to report,
    // even if it ran before the history went back.
    if (cycle < first_ || cycle >= position_)
        return ids;
    const auto note = [&](std::int32_t in, const TZelle* fired) {
        if (in == cycle)
            ids.push_back(fired->place);
    };
    // A replay stops before running its end cycle, hence the 1. Since cycle lies below position_,
    // the sum cannot overflow.
    if (cycle < recordedFrom_)
        walk(
            cycle + 1, [&](const TZelle* fired) { note(simulation_.cycle, fired); }, nullptr);
    else
        firings_.forEach(cycle + 1, note);
    return ids;
}

std::optional<CellInfo> History::cell(std::uint32_t id) {
    sync();
    if (id >= simulation_.network.cellCount())
        return std::nullopt;
    CellInfo info = describeCell(simulation_, sources_, id);
    info.firedIn = firingsOf(id);
    return info;
}

std::optional<SynapseDetail> History::synapse(std::uint32_t id) {
    sync();
    if (id >= simulation_.network.synapseCount())
        return std::nullopt;
    SynapseDetail detail;
    detail.info = describeSynapse(simulation_, sources_, id);
    // Read from the first state, not from the weight record, whose own start moves forward when
    // old changes are dropped.
    detail.startWeight = weightIn(firstWords_, simulation_.network.cellCount(), id);
    // Where the record does not reach back to the first cycle, the weight is followed through
    // a replay of the cycles it misses.
    const std::int32_t recordedFrom = weightsRecorded_ ? recordedFrom_ : position_;
    if (recordedFrom > first_) {
        const TSynapse& synapse = *simulation_.network.synapsesInListOrder()[id];
        // After going back, recordedFrom_ may lie beyond the present cycle; the replay then ends
        // at the present.
        walk(std::min(recordedFrom, position_), nullptr, [&] {
            const double before =
                detail.changes.empty() ? detail.startWeight : detail.changes.back().w;
            if (realBits(synapse.w) != realBits(before))
                detail.changes.push_back({wrappingSub(simulation_.cycle, 1), synapse.w});
        });
    }
    if (weightsRecorded_) {
        // These begin where the replay ended, so appending them keeps the changes in cycle order.
        const std::vector<WeightChange> recorded = weights_.changesOf(id, position_);
        detail.changes.insert(detail.changes.end(), recorded.begin(), recorded.end());
    }
    return detail;
}

Hit History::at(int x, int y) {
    sync();
    return hitAt(simulation_.network, simulation_.settings.topMargin, x, y);
}

std::size_t History::memoryBytes() const {
    // Buffers count by capacity, the memory they hold, not by the elements in use.
    // keepWithinBounds takes its budget from this sum, so a new member that grows with the run
    // belongs here too.
    std::size_t bytes = sizeof(History) + firstWords_.capacity() * sizeof(std::uint32_t) +
                        words_.capacity() * sizeof(std::uint32_t) +
                        sources_.capacity() * sizeof(std::uint32_t) + firings_.bytes() +
                        weights_.bytes();
    for (const auto& [key, checkpoint] : checkpoints_)
        bytes += checkpoint.bytes();
    for (const auto& [id, epoch] : epochs_)
        bytes += epoch->bytes();
    return bytes;
}

}  // namespace zn::history
