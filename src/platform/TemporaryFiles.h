// The temporary files that replacing outputs are writing (and temporary folders that are being
// filled), kept where a signal handler can remove them: a fixed set of slots, each holding a
// name or nothing.
#pragma once

#include <string>

namespace zn {

class TemporaryFiles {
  public:
    // Notes a temporary file or folder; beyond the slots' number it goes unnoted (the program's
    // own unwinding still removes it).
    static void add(const std::string& path);
    // Forgets it, once it has been renamed or removed.
    static void forget(const std::string& path);
    // Removes every noted file, then every noted folder that is empty by then; safe inside a
    // signal handler.
    static void removeAll() noexcept;
};

}  // namespace zn
