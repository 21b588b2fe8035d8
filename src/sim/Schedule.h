// The schedule reader: where the stimulus schedule stands, entry by entry, across the lines of
// its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/Text.h"

namespace zn {

class Network;

struct ScheduleReader {
    std::string scheduleLine;        // the unread rest of the current line
    std::int32_t scheduleIndex = 0;  // number (from 1) of the next line to read
    std::string nextName;            // at most 4 characters
    std::int32_t nextCycle = 0;

    // Positions the reader on the first entry of the text.
    void start(const Text& text);
    // Takes the entry after the one just applied. Returns false when the schedule ends here:
    // the rest of the line begins with an end mark, or the next name is the end name "."
    // (which the end of the text counts as).
    bool advance(const Text& text);
    // Asks the network's name index for the first names of the next lines, a while before the
    // entries that look them up: a large schedule pokes cells anywhere. Changes nothing.
    void prefetchNames(const Text& text, const Network& network, std::size_t lines) const;

  private:
    // Line scheduleIndex of the text, or an empty line past its end; false past the end.
    bool readLine(const Text& text);

    std::size_t nextLineAt_ = 0;  // where line scheduleIndex begins in the text
};

}  // namespace zn
