// The files of one run, replaced together: each waits in its temporary until every one is
// complete and on the disk, then all are renamed one right after the other with signals held
// back, and their folders synced. What is written in place comes last, and a failure can say
// what became of each file.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/OutputFile.h"

namespace zn {

class OutputSet {
  public:
    // Opens a file of the set, replacing what stands at the name as OutputFile::Mode::Replace
    // does. Throws IoError.
    OutputFile& open(const std::string& name);
    // What finish() writes into `file`, a file of the set; the writers of files in place run
    // after all the others are complete.
    void atEnd(OutputFile& file, std::function<void(OutputFile&)> write);
    // Runs the writers, completes every file, copies into place what must keep its links, then
    // renames every temporary with no signal between, gives `lastWordsOnceReplaced` (when set) to
    // a second signal, and syncs the folders. Throws IoError, or Interrupted before the renames.
    void finish(const char* lastWordsOnceReplaced = nullptr);

    // What became of the files: "no output file was replaced", "a.csv and b.png were replaced,
    // c.csv was not", with "; d was written in place" for those written where they stand (the
    // one that failed aside: its failure says what it is).
    std::string outcome() const;
    std::size_t size() const { return files_.size(); }

  private:
    std::deque<OutputFile> files_;
    std::vector<std::pair<OutputFile*, std::function<void(OutputFile&)>>> endWriters_;
};

// A name as messages show it: "standard output" for "-", else shell-quoted where it must be.
std::string shownName(const std::string& name);

}  // namespace zn
