// The batch program as a whole: options in, files out, an exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zn::batch {

inline constexpr int exitOk = 0;
inline constexpr int exitFailure = 2;

// What a signal that ends the program at once says, until a mode has replaced its files.
inline constexpr const char* interruptedWords =
    "zellnetz-batch: interrupted; no output file was replaced\n";

struct Streams {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;
};

// Runs the program on its arguments (without the program name) and returns its exit status.
int runBatch(const std::vector<std::string>& arguments, Streams streams);

}  // namespace zn::batch
