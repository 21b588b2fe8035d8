// Temporary names and the search for stale ones: the folder is read once, and a name counts only
// when it has exactly the form temporaryName() gives and its process no longer exists.
#include "platform/TemporaryNames.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>

namespace zn {

namespace {

constexpr std::string_view marker = ".zellnetz-";
constexpr std::string_view ending = ".tmp";
// Room for the process number, an attempt and the marks around NAME in one folder entry.
constexpr std::size_t reserved = 1 + marker.size() + 10 + 1 + 3 + ending.size();
constexpr std::size_t entryLength = 255;

struct Parts {
    std::string folder;  // with its last slash, or empty for the working folder
    std::string base;    // the part of NAME the temporaries carry
};

Parts partsOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    Parts parts;
    parts.folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    parts.base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (parts.base.size() > entryLength - reserved)
        parts.base.resize(entryLength - reserved);
    return parts;
}

// The process number of a temporary's entry name when it is one of `base`'s, else -1.
long processOf(std::string_view entry, const std::string& base) {
    const std::size_t head = 1 + base.size() + marker.size();
    if (entry.size() <= head + ending.size() || entry.front() != '.' ||
        entry.substr(1, base.size()) != base ||
        entry.substr(1 + base.size(), marker.size()) != marker ||
        entry.substr(entry.size() - ending.size()) != ending)
        return -1;
    const std::string_view middle = entry.substr(head, entry.size() - head - ending.size());
    const std::size_t dash = middle.find('-');
    const std::string_view digits = middle.substr(0, dash);
    const std::string_view attempt =
        dash == std::string_view::npos ? std::string_view("0") : middle.substr(dash + 1);
    const auto allDigits = [](std::string_view text) {
        return !text.empty() && text.size() <= 10 &&
               text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!allDigits(digits) || !allDigits(attempt))
        return -1;
    const long process = std::stol(std::string(digits));
    return process > 0 && process <= INT_MAX ? process : -1;
}

bool processGone(long process) {
    return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string temporaryName(const std::string& target, int attempt) {
    const Parts parts = partsOf(target);
    std::string name =
        parts.folder + "." + parts.base + std::string(marker) + std::to_string(::getpid());
    if (attempt > 0)
        name += "-" + std::to_string(attempt);
    return name + std::string(ending);
}

std::vector<std::string> staleTemporaries(const std::string& target) {
    const Parts parts = partsOf(target);
    std::vector<std::string> stale;
    DIR* folder = ::opendir(parts.folder.empty() ? "." : parts.folder.c_str());
    if (folder == nullptr)
        return stale;
    while (const dirent* entry = ::readdir(folder)) {
        const long process = processOf(entry->d_name, parts.base);
        if (process > 0 && process != ::getpid() && processGone(process))
            stale.push_back(parts.folder + entry->d_name);
    }
    ::closedir(folder);
    return stale;
}

}  // namespace zn
