// Ctrl-C during a long call: while the call lasts, SIGINT is noted for it and then handed on to
// the handler that Python installed, so that the call can ask Python between two cycles, with
// the interpreter taken back for that moment only, whether the signal raises.
#pragma once

#include "tables/Observers.h"

namespace zn::python {

class InterruptWatch {
  public:
    // Watches while it lives, when Python's own handler takes SIGINT (not when it is ignored or
    // left to end the process); calls on threads other than the main one never watch, as
    // Python takes signals on its main thread only.
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Called with the interpreter released. When a signal has arrived, runs Python's signal
    // handlers; throws zn::Interrupted when one of them raised, its exception then pending.
    void check();

  private:
    bool watching_ = false;
};

// Asks the watch of the call under way, if any, after every cycle.
class InterruptCheck : public batch::CycleObserver {
  public:
    void cycleFinished(const Simulation&, std::int32_t) override {
        if (watch)
            watch->check();
    }
    InterruptWatch* watch = nullptr;
};

// Notes which thread is Python's main thread; once, when the module is imported.
void noteMainThread();

}  // namespace zn::python
