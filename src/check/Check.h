// What --check reports of a description and a schedule, read by the program's own readers
// without running them: each finding with its file, line and weight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Text.h"

namespace zn::batch {

struct Finding {
    enum class Level { warning, error };
    std::string file;  // as the user named it
    std::size_t line;  // from 1
    Level level;
    std::string text;  // English, names in UTF-8
};

// Loads the description as a run would and notes its faults: names that collide once cut to
// 4 characters, cells without a threshold, synapses to missing cells, lines that change
// nothing, words that are no numbers. Then walks the schedule: names that match no cell,
// entries out of order or without a cycle. Findings come in file and line order.
std::vector<Finding> checkFiles(const Text& description, const std::string& descriptionFile,
                                const Text& schedule, const std::string& scheduleFile);

// How many cycles a run until the schedule's end takes, stop marks passed over: read with the
// schedule's own reader.
std::int64_t cyclesToScheduleEnd(const Text& schedule);

// "net.txt:3: error: ..."
std::string findingLine(const Finding& finding);
// "2 errors and 1 warning", "no faults".
std::string summary(const std::vector<Finding>& findings);
// 0 without findings, 1 with warnings only, 2 with an error.
int checkStatus(const std::vector<Finding>& findings);

}  // namespace zn::batch
