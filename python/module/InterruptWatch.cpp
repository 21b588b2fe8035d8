// The handler of a watched call and the note it leaves. Signals belong to the process, so the
// note and the handler it replaced do too; calls watching at once share them.
#include "module/InterruptWatch.h"

#include <pybind11/pybind11.h>
#include <signal.h>

#include <atomic>
#include <mutex>

#include "platform/Interrupt.h"

namespace zn::python {

namespace {

std::atomic<bool> arrived{false};
// Guards `watchers` and the installing and restoring of the handler.
std::mutex installing;
int watchers = 0;
struct sigaction previous {};
unsigned long mainThread = 0;

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch these");

// Passes the signal on to the handler it replaced, since Python must note it too for
// PyErr_CheckSignals to find it.
extern "C" void noteSigint(int signal, siginfo_t* info, void* context) {
    arrived.store(true, std::memory_order_relaxed);
    if (previous.sa_flags & SA_SIGINFO)
        previous.sa_sigaction(signal, info, context);
    else
        previous.sa_handler(signal);
}

// The default and ignored dispositions are no functions, so noteSigint could not call on to them.
bool handledByFunction(const struct sigaction& action) {
    if (action.sa_flags & SA_SIGINFO)
        return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

}  // namespace

// Must run before the first watch, with the interpreter held.
void noteMainThread() {
    pybind11::object threading = pybind11::module_::import("threading");
    mainThread = threading.attr("main_thread")().attr("ident").cast<unsigned long>();
}

InterruptWatch::InterruptWatch() {
    // Python runs its signal handlers only in the main thread, so a watch elsewhere could raise
    // nothing.
    if (PyThread_get_thread_ident() != mainThread)
        return;
    const std::lock_guard<std::mutex> lock(installing);
    if (watchers == 0) {
        struct sigaction current {};
        if (::sigaction(SIGINT, nullptr, &current) != 0 || !handledByFunction(current))
            return;
        // Stored before the new handler goes in, as noteSigint calls through it from the first
        // signal on.
        previous = current;
        arrived.store(false, std::memory_order_relaxed);
        struct sigaction watched = current;
        watched.sa_sigaction = noteSigint;
        watched.sa_flags = current.sa_flags | SA_SIGINFO;
        if (::sigaction(SIGINT, &watched, nullptr) != 0)
            return;
    }
    ++watchers;
    watching_ = true;
}

InterruptWatch::~InterruptWatch() {
    if (!watching_)
        return;
    const std::lock_guard<std::mutex> lock(installing);
    // Only the last watcher to leave puts the old handler back.
    if (--watchers == 0)
        ::sigaction(SIGINT, &previous, nullptr);
}

void InterruptWatch::check() {
    // The exchange takes the note, and without one the interpreter need not be acquired.
    if (!watching_ || !arrived.exchange(false, std::memory_order_relaxed))
        return;
    bool raised = false;
    {
        const pybind11::gil_scoped_acquire interpreter;
        raised = PyErr_CheckSignals() != 0;
    }
    // Thrown only if Python's handler raised; the Python error stays set for released() to raise.
    if (raised)
        throw Interrupted(SIGINT);
}

}  // namespace zn::python
