// The log: its opening, closing and the line that each cycle appends.
#include "output/Log.h"

#include <utility>

#include "sim/Simulation.h"

namespace zn {

Log::Log(FailureReport onStepFailure, std::string path)
    : onStepFailure_(std::move(onStepFailure)), path_(std::move(path)) {}

void Log::logstart(Settings& settings) {
    // Closed before the new one empties the file, so none of its buffered bytes land after that.
    if (file_ != nullptr) {
        logende(settings);
    }
    settings.logActive = false;
    file_ =
        std::make_unique<OutputFile>(path_, OutputFile::Mode::Truncate, OutputFile::Naming::fixed);
    settings.logActive = true;
    logColumn_ = 20;
}

void Log::logende(Settings& settings) {
    std::unique_ptr<OutputFile> file = std::move(file_);
    settings.logActive = false;
    if (file != nullptr) {
        file->close();
    }
}

void Log::logStep(Settings& settings) {
    if (!settings.logActive) {
        return;
    }
    if (file_ == nullptr) {
        settings.logActive = false;  // writing is on only while the log is open
        return;
    }
    try {
        file_->write("\r\n");
        if (logColumn_ >= 20) {
            file_->write("       ");
        }
        // Each cycle's line reaches the file at once: a full disk shows in the cycle it happens,
        // and a program ended by "q" loses nothing of the log.
        file_->flush();
    } catch (const IoError& error) {
        // Dropping the file swallows what its close would report: the write failure says it.
        file_.reset();
        settings.logActive = false;
        if (onStepFailure_) {
            onStepFailure_(error);
        }
    }
}

}  // namespace zn
