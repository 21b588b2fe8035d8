// The batch program's start: the arguments to the batch run, its status to the shell.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "batch/BatchRun.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        return zn::batch::runBatch(arguments, {std::cout, std::cerr, ::isatty(2) == 1});
    } catch (const std::exception& error) {
        std::cerr << "zellnetz-batch: " << error.what() << "\n";
        return 1;
    }
}
