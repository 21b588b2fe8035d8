// Ending a program cleanly on SIGINT, SIGTERM or SIGHUP: the handler only notes the signal, and
// the program asks at its safe points and unwinds, which removes every temporary file on the way
// out. A second signal ends the program at once, from the handler, after removing the temporary
// files that TemporaryFiles knows.
#pragma once

namespace zn {

// Thrown at a safe point after a signal; deliberately no std::exception, so that no handler that
// reports failures and goes on can take it for one.
class Interrupted {
  public:
    explicit Interrupted(int signal) : signal_(signal) {}
    int signal() const { return signal_; }

  private:
    int signal_;
};

// Installs the handlers. Blocking system calls then return EINTR rather than restarting, so a
// wait on a pipe or FIFO ends too. `lastWords`, a text that lives as long as the program, is
// what a second signal writes to standard error before it ends the program.
void catchInterrupts(const char* lastWords = "");
// What a second signal writes from now on, once the first words would no longer be true; the
// text must live as long as the program.
void changeLastWords(const char* lastWords);
// Throws Interrupted once a signal has arrived.
void throwIfInterrupted();
// The signal that has arrived, or 0.
int arrivedInterrupt();

// While it lives, a signal ends the program at once, from the handler, as a second signal does
// (one that came before ends it on the spot): for work with nothing to lose beyond the temporary
// files that TemporaryFiles knows, such as reading, loading and checking, whose unwinding (a
// large network freed) would answer the signal late.
class InterruptsEndAtOnce {
  public:
    InterruptsEndAtOnce();
    ~InterruptsEndAtOnce();
    InterruptsEndAtOnce(const InterruptsEndAtOnce&) = delete;
    InterruptsEndAtOnce& operator=(const InterruptsEndAtOnce&) = delete;
};

// Holds the three signals back while it lives: what must happen all together (replacing several
// files) is not cut short; a signal held back arrives afterwards.
class HeldInterrupts {
  public:
    HeldInterrupts();
    ~HeldInterrupts();
    HeldInterrupts(const HeldInterrupts&) = delete;
    HeldInterrupts& operator=(const HeldInterrupts&) = delete;
};

// Writing to a pipe whose reader has gone then fails with EPIPE, reported like any failure, so
// the program still removes its temporary files.
void ignoreBrokenPipes();

// A file write beyond the size limit then fails with EFBIG, reported like any failure, instead
// of ending the program without a word.
void ignoreFileSizeSignal();

}  // namespace zn
