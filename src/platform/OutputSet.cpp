// The order in which a run's files are finished, and the account of them a message gives.
#include "platform/OutputSet.h"

#include <algorithm>

#include "platform/Interrupt.h"
#include "platform/ShellQuote.h"

namespace zn {

namespace {

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0)
            text += k + 1 == names.size() ? " and " : ", ";
        text += names[k];
    }
    return text;
}

std::string verb(const std::vector<std::string>& names, const char* one, const char* several) {
    return names.size() == 1 ? one : several;
}

bool waitsInTemporary(const OutputFile& file) {
    return file.replaces() || file.copiesIntoPlace();
}

}  // namespace

std::string shownName(const std::string& name) {
    return name == "-" ? std::string("standard output") : shellQuoted(name);
}

// Elements are built inside the deque, whose growth at the end never moves them, so the returned
// reference and the pointers in endWriters_ stay valid as more files are opened.
OutputFile& OutputSet::open(const std::string& name) {
    return files_.emplace_back(name, OutputFile::Mode::Replace);
}

// Keeps only the file's address. Writers of the same pass run in the order they were added.
void OutputSet::atEnd(OutputFile& file, std::function<void(OutputFile&)> write) {
    endWriters_.emplace_back(&file, std::move(write));
}

void OutputSet::finish(const char* lastWordsOnceReplaced) {
    for (const bool inPlace : {false, true}) {
        for (auto& [file, write] : endWriters_) {
            // The first pass (inPlace false) takes the files that wait in a temporary, the second
            // the rest, so an error in the first leaves the second's writers unrun.
            if (waitsInTemporary(*file) != inPlace)
                write(*file);
        }
        for (OutputFile& file : files_) {
            if (waitsInTemporary(file) != inPlace && !file.completed())
                file.complete();
        }
    }
    // Copying can still fail midway, so it comes before the first rename, while the targets to be
    // replaced are all intact.
    for (OutputFile& file : files_) {
        if (file.copiesIntoPlace())
            file.commit();
    }
    std::vector<std::string> folders;
    {
        const HeldInterrupts held;
        for (OutputFile& file : files_) {
            if (!file.committed())
                file.commit();
        }
        // Changed while signals are still held, so none can arrive after the renames and meet the
        // old words.
        if (lastWordsOnceReplaced)
            changeLastWords(lastWordsOnceReplaced);
    }
    // replacedFolder() is empty until the rename is done, hence a loop after the commits. Two
    // files in one folder cost one sync.
    for (const OutputFile& file : files_) {
        const std::string folder = file.replacedFolder();
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const std::string& folder : folders)
        syncFolder(folder);
}

std::string OutputSet::outcome() const {
    std::vector<std::string> replaced;
    std::vector<std::string> kept;
    std::vector<std::string> inPlace;
    for (const OutputFile& file : files_) {
        if (file.replaces())
            (file.committed() ? replaced : kept).push_back(shownName(file.name()));
        else if (file.touchedInPlace() && !file.failed())
            inPlace.push_back(shownName(file.name()));
    }
    // With nothing replaced, this phrase already covers the kept files, so their names are left
    // out.
    std::string text = replaced.empty()
                           ? std::string("no output file was replaced")
                           : listed(replaced) + verb(replaced, " was", " were") + " replaced";
    if (!replaced.empty() && !kept.empty())
        text += ", " + listed(kept) + verb(kept, " was not", " were not");
    if (!inPlace.empty())
        text += "; " + listed(inPlace) + verb(inPlace, " was", " were") + " written in place";
    return text;
}

}  // namespace zn
