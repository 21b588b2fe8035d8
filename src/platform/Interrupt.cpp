// The interrupt handlers. Signals are process-wide, so the note of one is too: a flag the
// handler may write, and the handler-safe list of temporary files.
#include "platform/Interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/TemporaryFiles.h"

namespace zn {

namespace {

// The handler stores the first signal in arrived, where the program finds it through
// throwIfInterrupted or arrivedInterrupt. If arrived or atOnce is already set, it goes to endNow
// and does not return. Nothing sets arrived back to 0, so throwIfInterrupted keeps throwing.
volatile std::sig_atomic_t arrived = 0;
volatile std::sig_atomic_t atOnce = 0;
std::atomic<const char*> lastWords_{""};

sigset_t interrupts() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

[[noreturn]] void endNow(int signal) {
    // _exit runs no destructors, so the files must go first. The exit status is 128 plus the
    // signal: 130 for SIGINT, which is 2.
    TemporaryFiles::removeAll();
    const char* words = lastWords_.load();
    const ssize_t written = ::write(STDERR_FILENO, words, std::strlen(words));
    static_cast<void>(written);  // nothing is left to do about a failure here
    ::_exit(128 + signal);
}

extern "C" void noteInterrupt(int signal) {
    if (arrived != 0 || atOnce != 0)
        endNow(signal);
    arrived = signal;
}

}  // namespace

void catchInterrupts(const char* lastWords) {
    lastWords_ = lastWords;
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void changeLastWords(const char* lastWords) {
    lastWords_ = lastWords;
}

void throwIfInterrupted() {
    if (arrived != 0)
        throw Interrupted(arrived);
}

int arrivedInterrupt() {
    return arrived;
}

InterruptsEndAtOnce::InterruptsEndAtOnce() {
    // Set before arrived is tested: in the other order, a signal between the two steps would only
    // be noted.
    atOnce = 1;
    if (arrived != 0)
        endNow(arrived);
}

InterruptsEndAtOnce::~InterruptsEndAtOnce() {
    atOnce = 0;
}

HeldInterrupts::HeldInterrupts() {
    const sigset_t set = interrupts();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

// Ordinary signals do not queue, so two SIGINT held back arrive here as one.
HeldInterrupts::~HeldInterrupts() {
    const sigset_t set = interrupts();
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

void ignoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace zn
