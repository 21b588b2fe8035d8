// The failures that reach Python as its own exceptions, worded as the programs word them: a file
// that could not be read or written ("cannot read the network net.txt: No such file or
// directory") as the OSError that its reason stands for (FileNotFoundError, PermissionError,
// IsADirectoryError, ...), and a network beyond memory as MemoryError.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace pybind11 {
class module_;
}

namespace zn {
class IoError;
}

namespace zn::python {

class FileFailure : public std::runtime_error {
  public:
    FileFailure(std::string message, std::string reason)
        : std::runtime_error(std::move(message)), reason_(std::move(reason)) {}
    // The system's reason, as strerror words it, or the program's own ("is a directory").
    const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
};

// "cannot read the network FILE: REASON", `what` being "network" or "schedule".
FileFailure cannotRead(const IoError& error, std::string_view what);
// "cannot write FILE: REASON".
FileFailure cannotWrite(const IoError& error);

class OutOfMemory : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Makes every FileFailure (and IoError) that reaches Python an OSError with the errno of its
// reason, and every OutOfMemory a MemoryError.
void translateFailures();

}  // namespace zn::python
