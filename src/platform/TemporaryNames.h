// The names of temporaries, which say whose they are: ".NAME.zellnetz-PID.tmp" beside NAME, so
// that one left by a process that was killed can be told apart from one still being written.
#pragma once

#include <string>
#include <vector>

namespace zn {

// The temporary for `target` (a path) that this process uses on its `attempt`-th try, from 0:
// ".NAME.zellnetz-PID.tmp", then ".NAME.zellnetz-PID-1.tmp" and so on, in the target's folder.
// A NAME too long for the folder's entries is cut.
std::string temporaryName(const std::string& target, int attempt = 0);

// The temporaries of `target` whose process has ended: what a killed run left behind.
std::vector<std::string> staleTemporaries(const std::string& target);

}  // namespace zn
