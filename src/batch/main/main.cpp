// The batch program's start: the signals it handles itself, the arguments to the batch run, its
// status to the shell.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "platform/Interrupt.h"

int main(int argc, char** argv) {
    zn::catchInterrupts(zn::batch::interruptedWords);
    zn::ignoreFileSizeSignal();
    zn::ignoreBrokenPipes();
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        return zn::batch::runBatch(arguments, {std::cout, std::cerr, ::isatty(2) == 1});
    } catch (const std::bad_alloc&) {
        std::cerr << "zellnetz-batch: out of memory\n";
        return zn::batch::exitFailure;
    } catch (const std::exception& error) {
        std::cerr << "zellnetz-batch: " << error.what() << "\n";
        return 1;
    } catch (const zn::Interrupted& interrupted) {
        // The run answers its signals itself; one that comes through all the same still ends
        // the program as the signal says, not through std::terminate.
        std::cerr << "zellnetz-batch: interrupted\n";
        return 128 + interrupted.signal();
    }
}
