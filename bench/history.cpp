// Figures of the history: going back one cycle at cycle 100,000 of the built-in network and
// the history's memory there; the plain cycles of 73,000 cells (the built-in network 1000
// times) with a history kept over those without; a run until stop in the window with a history
// over one without.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchFiles.h"
#include "app/TForm1.h"
#include "history/History.h"
#include "model/generate/NetworkGenerator.h"
#include "platform/Application.h"
#include "platform/HeadlessBackend.h"
#include "sim/Simulation.h"

namespace {

using zn::bench::Clock;
using zn::bench::secondsSince;

// The processor time of this thread: the ratios compare work done, and a machine shared with
// other jobs would add the waits for a core to whichever side met them.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The program's window on the headless backend, painted once, with a history if asked.
struct Window {
    explicit Window(bool withHistory) {
        auto backend = std::make_unique<zn::HeadlessBackend>();
        keys = backend.get();
        app = std::make_unique<zn::Application>(std::move(backend));
        form = &app->CreateForm<zn::TForm1>();
        if (withHistory)
            history = std::make_unique<zn::history::History>(form->simulation(), *form, form);
        app->Run();
        // The first checkpoint belongs to the first paint, not to the cycles timed.
        if (history)
            history->earliest();
    }
    void press(char key) {
        keys->pushKey(key);
        app->Run();
    }

    zn::HeadlessBackend* keys = nullptr;
    std::unique_ptr<zn::Application> app;
    zn::TForm1* form = nullptr;
    std::unique_ptr<zn::history::History> history;
};

struct Back {
    double milliseconds = 0;  // the slowest of the steps back
    double megabytes = 0;
};

// Cycle 100,000 reached by the history's own replay (the sparsest checkpoints it takes: those
// of cycles without pacing), then ten steps back of one cycle each.
Back backAt100000() {
    Window w(true);
    w.history->goTo(100000);
    Back b;
    b.megabytes = static_cast<double>(w.history->memoryBytes()) / (1 << 20);
    for (std::int32_t k = 1; k <= 10; ++k) {
        const Clock::time_point start = Clock::now();
        w.history->goTo(100000 - k);
        b.milliseconds = std::max(b.milliseconds, secondsSince(start) * 1e3);
    }
    return b;
}

// A simulation of the network without pacing or drawing, as zellnetz-batch --no-pacing runs
// it on one thread, with a history over it or without.
struct Engine {
    Engine(const zn::Text& description, const zn::Text& schedule, bool withHistory)
        : sim(hooks, description, schedule) {
        if (withHistory)
            history = std::make_unique<zn::history::History>(sim);
        sim.initialise();
        sim.settings.speed = -1;
        // The first checkpoint belongs to the load, not to the cycles timed.
        if (history)
            history->earliest();
    }
    double cycles(int n) {
        const double start = cpuSeconds();
        for (int k = 0; k < n; ++k)
            sim.singleCycle();
        return cpuSeconds() - start;
    }

    zn::SimulationHooks hooks;
    zn::Simulation sim;
    std::unique_ptr<zn::history::History> history;
};

// 1000 cycles of each, in blocks taken in turns so that both meet the machine alike; the
// median of seven such runs.
double engineRatio(const zn::Text& description, const zn::Text& schedule) {
    std::vector<double> ratios;
    for (int round = 0; round < 7; ++round) {
        // Which of the two is made first, and so where in memory each lies, turns too.
        std::unique_ptr<Engine> first =
            std::make_unique<Engine>(description, schedule, round % 2 == 0);
        std::unique_ptr<Engine> second =
            std::make_unique<Engine>(description, schedule, round % 2 != 0);
        Engine& with = round % 2 == 0 ? *first : *second;
        Engine& without = round % 2 == 0 ? *second : *first;
        double withSeconds = 0, withoutSeconds = 0;
        for (int block = 0; block < 20; ++block) {
            if (block % 2 == 0) {
                withSeconds += with.cycles(50);
                withoutSeconds += without.cycles(50);
            } else {
                withoutSeconds += without.cycles(50);
                withSeconds += with.cycles(50);
            }
        }
        ratios.push_back(withSeconds / withoutSeconds);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

// The median of the ratios of several pairs of runs, each pair taken one right after the other,
// the order turning, so that both of a pair meet the machine alike.
template <typename Run>
double medianRatio(int pairs, Run run) {
    std::vector<double> ratios;
    for (int k = 0; k < pairs; ++k) {
        double with = 0, without = 0;
        if (k % 2 == 0) {
            without = run(false);
            with = run(true);
        } else {
            with = run(true);
            without = run(false);
        }
        ratios.push_back(with / without);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

double runUntilStopSeconds(bool withHistory) {
    Window w(withHistory);
    const double start = cpuSeconds();
    w.press('u');
    return cpuSeconds() - start;
}

}  // namespace

int main() {
    const Back back = backAt100000();
    const zn::Text description = zn::batch::makeNetwork(1000);
    const zn::Text schedule = zn::batch::makeSchedule(1000);
    const double engine = engineRatio(description, schedule);
    const double window = medianRatio(9, runUntilStopSeconds);
    std::printf("history_back_ms_73_100000: %.2f ms\n", back.milliseconds);
    std::printf("history_mb_73_100000: %.2f MB\n", back.megabytes);
    std::printf("history_engine_ratio_73000: %.4f\n", engine);
    std::printf("history_cycle_ratio: %.4f\n", window);
    return 0;
}
