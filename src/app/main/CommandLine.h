// The window program's command line: without arguments the built-in network, with --network and
// --schedule the texts of those files; --help and --version print and end the program.
#pragma once

#include <string>
#include <vector>

#include "model/Text.h"

namespace zn {

struct ProgramStart {
    // Whether the window opens; otherwise the program ends at once with status.
    bool openWindow = false;
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
    // What the window runs.
    Text description;
    Text schedule;
};

// Reads the arguments (the program's name not among them) and the files they name.
ProgramStart readCommandLine(const std::vector<std::string>& arguments);

// "zellnetz VERSION", with the commit it was built from when that is known.
std::string versionText();

}  // namespace zn
