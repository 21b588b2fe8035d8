// Slots of names that a signal handler reads without locks: each slot is set and cleared with
// one atomic exchange, and the handler only reads, unlinks and removes empty folders.
#include "platform/TemporaryFiles.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace zn {

namespace {

constexpr std::size_t slotCount = 64;

// Constant-initialised, so the handler never meets it half made.
std::array<std::atomic<char*>, slotCount> slots{};

}  // namespace

void TemporaryFiles::add(const std::string& path) {
    char* copy = new char[path.size() + 1];
    std::memcpy(copy, path.c_str(), path.size() + 1);
    for (std::atomic<char*>& slot : slots) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, copy))
            return;
    }
    delete[] copy;
}

void TemporaryFiles::forget(const std::string& path) {
    for (std::atomic<char*>& slot : slots) {
        char* name = slot.load();
        if (name != nullptr && path == name && slot.compare_exchange_strong(name, nullptr)) {
            delete[] name;
            return;
        }
    }
}

void TemporaryFiles::removeAll() noexcept {
    // The files first, so that the folders they lie in are empty for rmdir.
    for (std::atomic<char*>& slot : slots) {
        if (const char* name = slot.load())
            ::unlink(name);
    }
    for (std::atomic<char*>& slot : slots) {
        if (const char* name = slot.load())
            ::rmdir(name);
    }
}

}  // namespace zn
