// The log "logfile.txt": opened and closed by its two commands, written by the first step of
// every cycle while log writing (Settings::logActive) is on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/OutputFile.h"

namespace zn {

struct Settings;

// Keeps logActive on only while the file is open. A failing write in the log step never stops
// the cycle: it ends log writing, drops the file and goes to the failure report once.
class Log {
  public:
    using FailureReport = std::function<void(const IoError&)>;

    explicit Log(FailureReport onStepFailure = {}, std::string path = "logfile.txt");

    // Creates the file anew (emptying it) and turns log writing on; a log already open is closed
    // first. Throws IoError when the file cannot be created, or when its name is a link to a
    // file of another owner than the link's, leaving the log closed.
    void logstart(Settings& settings);
    // Closes the log and turns log writing off; used by the close command and when the window
    // closes. The flags are cleared even when closing fails and throws IoError. Without an open
    // log it only clears logActive.
    void logende(Settings& settings);
    // While logActive is on: a line end and, from column 20 on, seven spaces.
    void logStep(Settings& settings);

    bool logOpen() const { return file_ != nullptr; }
    std::int32_t logColumn() const { return logColumn_; }
    const std::string& path() const { return path_; }

  private:
    FailureReport onStepFailure_;
    std::string path_;
    std::unique_ptr<OutputFile> file_;
    std::int32_t logColumn_ = 0;
};

}  // namespace zn
