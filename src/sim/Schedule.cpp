// The stimulus schedule: the reader that walks the schedule text two words at a time (a name and
// its cycle), and the schedule step that pokes the named cells when their cycle comes.
#include "sim/Schedule.h"

#include <algorithm>

#include "model/DescriptionReader.h"
#include "model/Words.h"
#include "model/Wrapping.h"
#include "sim/Simulation.h"

namespace zn {

namespace {

constexpr std::size_t nameLength = 4;
constexpr std::string_view stopMark = "***";
constexpr char endMark = '.';
constexpr std::string_view endName(&endMark, 1);

std::string nameWord(std::string& line) {
    std::string word = nextWord(line);
    if (word.size() > nameLength)
        word.resize(nameLength);
    return word;
}

bool isCommentOrEmpty(const std::string& line) {
    return line.empty() || line.front() == ' ';
}

}  // namespace

bool ScheduleReader::readLine(const Text& text) {
    const bool exists = scheduleIndex >= 1 && nextLineAt_ < text.bytes().size();
    if (exists) {
        std::size_t next = 0;
        scheduleLine.assign(text.lineAt(nextLineAt_, next).substr(0, maxLineLength));
        nextLineAt_ = next;
        scheduleIndex = wrappingAdd(scheduleIndex, 1);
    } else {
        scheduleLine.clear();
    }
    return exists;
}

void ScheduleReader::start(const Text& text) {
    bool ignored = false;
    scheduleIndex = 1;
    nextLineAt_ = 0;
    scheduleLine.clear();
    bool more = true;
    while (more && isCommentOrEmpty(scheduleLine))
        more = readLine(text);
    // The first word is a name even when it is "." or "***"; a text with no name at all ends.
    nextName = more ? nameWord(scheduleLine) : std::string(endName);
    if (scheduleLine.empty())
        readLine(text);
    nextCycle = nextInteger(scheduleLine, ignored);
}

bool ScheduleReader::advance(const Text& text) {
    if ((!scheduleLine.empty() && scheduleLine[0] == endMark) ||
        (scheduleLine.size() >= 2 && scheduleLine[1] == endMark)) {
        return false;
    }
    nextName = nameWord(scheduleLine);
    while (nextName.empty()) {
        if (!readLine(text)) {
            nextName.assign(1, endMark);
            break;
        }
        if (!isCommentOrEmpty(scheduleLine))
            nextName = nameWord(scheduleLine);
    }
    if (nextName == endName)
        return false;
    bool ignored = false;
    nextCycle = nextInteger(scheduleLine, ignored);
    return true;
}

void ScheduleReader::prefetchNames(const Text& text, const Network& network,
                                   std::size_t lines) const {
    std::size_t at = nextLineAt_;
    for (std::size_t k = 0; k < lines && at < text.bytes().size(); ++k) {
        std::size_t next = 0;
        const std::string_view line = text.lineAt(at, next);
        at = next;
        if (!line.empty() && line.front() != ' ')
            network.prefetchName(line.substr(0, std::min(line.find(' '), nameLength)));
    }
}

void Simulation::startSchedule() {
    schedule.start(scheduleText_);
}

void Simulation::scheduleStep() {
    // Only an entry left behind by earlier cycles ends the schedule; one that the entries of
    // this cycle lead to ends it at the next step.
    bool ended = schedule.nextCycle < cycle;
    constexpr std::size_t linesAhead = 32;
    for (std::size_t entries = 0; !ended && schedule.nextCycle == cycle; ++entries) {
        if (entries % (linesAhead / 2) == 0)
            schedule.prefetchNames(scheduleText_, network, linesAhead);
        if (schedule.nextName == stopMark) {
            stopFlag = true;
        } else if (TZelle* cell = network.findCell(schedule.nextName)) {
            cell->potential() = cell->s + 10.0;
            network.wake(*cell);
        }
        ended = !schedule.advance(scheduleText_);
    }
    if (ended) {
        scheduleDone = true;
        stopFlag = true;
    }
}

}  // namespace zn
