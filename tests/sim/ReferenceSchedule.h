// The schedule reader as it was when its text was a list of separate lines: the reference that
// the present reader, walking one buffer, is held to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/DescriptionReader.h"
#include "model/Words.h"
#include "model/Wrapping.h"

namespace zn::reference {

// Reads a schedule entry by entry: start finds the first cell name and cycle, and advance moves
// nextName and nextCycle on until it returns false. Both take words from the front of
// scheduleLine, which holds the unread rest of the current line, and call readLine when they need
// more. The caller must pass the same text each time, since only the position in it is kept.
struct ScheduleReader {
    std::string scheduleLine;
    std::int32_t scheduleIndex = 0;
    std::string nextName;
    std::int32_t nextCycle = 0;

    static std::string nameWord(std::string& line) {
        std::string word = nextWord(line);
        if (word.size() > 4)
            word.resize(4);
        return word;
    }
    static bool isCommentOrEmpty(const std::string& line) {
        return line.empty() || line.front() == ' ';
    }

    bool readLine(const std::vector<std::string>& text) {
        // scheduleIndex counts from 1 and gives the next line to read; 0, its value before start,
        // yields no line. Past the end the index stays put and scheduleLine is emptied.
        const bool exists =
            scheduleIndex >= 1 && static_cast<std::size_t>(scheduleIndex) <= text.size();
        if (exists) {
            scheduleLine.assign(text[static_cast<std::size_t>(scheduleIndex) - 1], 0,
                                maxLineLength);
            scheduleIndex = wrappingAdd(scheduleIndex, 1);
        } else {
            scheduleLine.clear();
        }
        return exists;
    }

    void start(const std::vector<std::string>& text) {
        bool ignored = false;
        scheduleIndex = 1;
        scheduleLine.clear();
        bool more = true;
        while (more && isCommentOrEmpty(scheduleLine))
            more = readLine(text);
        nextName = more ? nameWord(scheduleLine) : std::string(".");
        // A name alone on its line leaves nothing behind it, so the cycle is taken from the next
        // line.
        if (scheduleLine.empty())
            readLine(text);
        nextCycle = nextInteger(scheduleLine, ignored);
    }

    bool advance(const std::vector<std::string>& text) {
        // A full stop in either of the first two places of the rest ends the schedule, so "." and
        // " ." both count. nextName and nextCycle then keep the last entry.
        if ((!scheduleLine.empty() && scheduleLine[0] == '.') ||
            (scheduleLine.size() >= 2 && scheduleLine[1] == '.'))
            return false;
        nextName = nameWord(scheduleLine);
        while (nextName.empty()) {
            if (!readLine(text)) {
                nextName = ".";
                break;
            }
            if (!isCommentOrEmpty(scheduleLine))
                nextName = nameWord(scheduleLine);
        }
        if (nextName == ".")
            return false;
        bool ignored = false;
        nextCycle = nextInteger(scheduleLine, ignored);
        return true;
    }
};

}  // namespace zn::reference
