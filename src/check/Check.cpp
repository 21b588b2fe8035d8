// The check: the description reader run with a report that notes each fault with its line,
// a look at the loaded cells, and a walk through the schedule with the schedule's own reader.
#include "check/Check.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "model/DescriptionReader.h"
#include "model/Network.h"
#include "platform/Cp1252.h"
#include "platform/Interrupt.h"
#include "sim/Schedule.h"

namespace zn::batch {

namespace {

constexpr std::size_t storedNameLength = 4;

// A word of the user's file, for a terminal: control characters are shown as \xNN, so that
// no file can move the cursor or change colours through the report.
std::string quoted(const std::string& bytes) {
    std::string shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr const char* digits = "0123456789ABCDEF";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 0x0F];
        } else {
            shown += c;
        }
    }
    return "'" + cp1252ToUtf8(shown) + "'";
}

class NetworkCheck : public LoadReport {
  public:
    NetworkCheck(const Network& network, std::string file, std::vector<Finding>& findings)
        : network_(network), file_(std::move(file)), findings_(findings) {}

    void cellCreated(std::size_t line, const TZelle& cell, const std::string& word) override {
        lineOf_[&cell] = line;
        if (word.size() > storedNameLength) {
            warn(line, "the cell name " + quoted(word) + " keeps only its first 4 characters, " +
                           quoted(cell.name()) +
                           ": lines that name it in full (its own block's synapses, synapses "
                           "to it) find no cell");
            cutNames_.push_back(line);
        }
        const auto earlier = created_.find(cell.name());
        if (earlier != created_.end()) {
            const auto& [firstLine, firstWord] = earlier->second;
            if (firstWord == word)
                warn(line, "a second cell named " + quoted(word) + " (the first is on line " +
                               std::to_string(firstLine) +
                               "): lookups by that name find only this one");
            else
                warn(line, "the cells " + quoted(word) + " and " + quoted(firstWord) + " (line " +
                               std::to_string(firstLine) + ") are both named " +
                               quoted(cell.name()) +
                               " once cut to 4 characters: lookups find only this one");
        }
        created_[cell.name()] = {line, word};
    }

    void blockStarted(std::size_t line, const TZelle* cell, const std::string& word) override {
        lostBlock_ = cell == nullptr;
        // A name cut at creation has been reported with this consequence already.
        const bool cut = std::find(cutNames_.begin(), cutNames_.end(), line) != cutNames_.end();
        if (lostBlock_ && !cut)
            warn(line, "the block of " + quoted(word) +
                           " finds no cell of that full name, so its synapse lines are ignored");
    }

    void missingTarget(std::size_t line, const std::string& word) override {
        std::string text = "synapse to " + quoted(word) + ", but no cell has that name";
        if (word.size() > storedNameLength &&
            network_.findCell(word.substr(0, storedNameLength)) != nullptr)
            text += " (names keep 4 characters: write " + quoted(word.substr(0, storedNameLength)) +
                    ")";
        findings_.push_back({file_, line, Finding::Level::error, text});
    }

    void lineIgnored(std::size_t line, char keyword, Ignored why) override {
        const std::string letter = quoted(std::string(1, keyword));
        switch (why) {
            case Ignored::noCell:
                if (!lostBlock_)
                    warn(line, "this " + letter +
                                   " line belongs to no cell (no z line above it in the "
                                   "block, or a d or w line came between) and changes nothing");
                break;
            case Ignored::noSynapse:
                warn(line, "this " + letter +
                               " line belongs to no synapse (no c line above it in the block) "
                               "and changes nothing");
                break;
            case Ignored::defaultsSection:
                warn(line,
                     "this synapse line lies in a defaults section (after an f line, before the "
                     "next z line) and is ignored");
                break;
        }
    }

    void notANumber(std::size_t line, const std::string& word) override {
        warn(line, quoted(word) + " is not a number; it is read as 0");
    }

    // What only the loaded network shows.
    void cellsLoaded() {
        if (!network_.cells)
            warn(1, "the description holds no cell (no z line before the end line <<<)");
        for (const TZelle* cell = network_.cells; cell; cell = cell->next) {
            if (cell->s == -1.0)
                warn(lineOf_[cell], "the cell " + quoted(cell->name()) +
                                        " has no threshold (no s line, no default): it fires "
                                        "in every cycle");
        }
    }

  private:
    void warn(std::size_t line, std::string text) {
        findings_.push_back({file_, line, Finding::Level::warning, std::move(text)});
    }

    const Network& network_;
    std::string file_;
    std::vector<Finding>& findings_;
    std::unordered_map<const TZelle*, std::size_t> lineOf_;
    std::unordered_map<std::string, std::pair<std::size_t, std::string>> created_;
    std::vector<std::size_t> cutNames_;  // lines of z lines whose name was cut
    bool lostBlock_ = false;
};

// One entry as the schedule's reader takes it.
struct Entry {
    std::int32_t line;      // where the reader found it
    std::string name;       // cut to 4 characters
    std::int32_t cycle;     // -1 when the line holds no number for it
    bool endsEarly;         // no cycle, or one below the entry before it: the schedule ends
    std::int32_t previous;  // the cycle of the entry before it, or -1 for the first
};

// Each entry that a run reaches, in order, up to and with one that ends the schedule early.
template <typename Visit>
void walkSchedule(const Text& text, Visit visit) {
    ScheduleReader reader;
    reader.start(text);
    std::int32_t previous = -1;
    std::size_t entries = 0;
    do {
        if (++entries % 4096 == 0)
            throwIfInterrupted();
        // The reader stands past the line that held the entry.
        const std::int32_t cycle = reader.nextCycle;
        const bool endsEarly = cycle < 0 || cycle < previous;
        visit(Entry{reader.scheduleIndex - 1, reader.nextName, cycle, endsEarly, previous});
        if (endsEarly)
            return;
        previous = cycle;
    } while (reader.advance(text));
}

void checkSchedule(const Text& text, const std::string& file, const Network& network,
                   std::vector<Finding>& findings) {
    walkSchedule(text, [&](const Entry& entry) {
        const std::string name = quoted(entry.name);
        std::string message;
        // An empty schedule: the end mark comes first and ends it at once, as meant.
        if (entry.previous == -1 && entry.name == "." && entry.cycle == -1)
            return;
        if (entry.cycle == -1)
            message = "the entry " + name +
                      " has no cycle number: the schedule ends there and never applies it";
        else if (entry.endsEarly && entry.previous == -1)
            message = "the first entry " + name + " has the cycle " + std::to_string(entry.cycle) +
                      ", before cycle 0: the schedule ends at once";
        else if (entry.endsEarly)
            message = "the entry " + name + " at cycle " + std::to_string(entry.cycle) +
                      " comes after cycle " + std::to_string(entry.previous) +
                      ": the schedule ends there and never applies it or any entry after it";
        else if (entry.name != "***" && network.findCell(entry.name) == nullptr)
            message = "no cell is named " + name + ", so the entry at cycle " +
                      std::to_string(entry.cycle) + " does nothing";
        if (!message.empty())
            findings.push_back({file, static_cast<std::size_t>(std::max(entry.line, 1)),
                                Finding::Level::warning, std::move(message)});
    });
}

}  // namespace

std::vector<Finding> checkFiles(const Text& description, const std::string& descriptionFile,
                                const Text& schedule, const std::string& scheduleFile) {
    std::vector<Finding> findings;
    Network network;
    NetworkCheck check(network, descriptionFile, findings);
    LoadOptions options;
    options.report = &check;
    options.checkpoint = throwIfInterrupted;
    loadNetwork(network, description, options);
    check.cellsLoaded();
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    const std::size_t described = findings.size();
    checkSchedule(schedule, scheduleFile, network, findings);
    std::stable_sort(findings.begin() + static_cast<std::ptrdiff_t>(described), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings;
}

std::int64_t cyclesToScheduleEnd(const Text& schedule) {
    // The schedule ends in the step of its last entry's cycle; an entry that ends it early does
    // so one cycle after the entry before it (at once when it is the first).
    std::int64_t cycles = 1;
    walkSchedule(schedule, [&cycles](const Entry& entry) {
        if (!entry.endsEarly)
            cycles = std::int64_t{entry.cycle} + 1;
        else if (entry.previous >= 0)
            cycles = std::int64_t{entry.previous} + 2;
    });
    return cycles;
}

std::string findingLine(const Finding& finding) {
    return finding.file + ":" + std::to_string(finding.line) + ": " +
           (finding.level == Finding::Level::error ? "error" : "warning") + ": " + finding.text;
}

std::string summary(const std::vector<Finding>& findings) {
    const auto errors = std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
        return f.level == Finding::Level::error;
    });
    const auto warnings = static_cast<std::ptrdiff_t>(findings.size()) - errors;
    if (findings.empty())
        return "no faults";
    const auto count = [](std::ptrdiff_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    if (errors == 0)
        return count(warnings, "warning");
    if (warnings == 0)
        return count(errors, "error");
    return count(errors, "error") + " and " + count(warnings, "warning");
}

int checkStatus(const std::vector<Finding>& findings) {
    if (findings.empty())
        return 0;
    for (const Finding& finding : findings) {
        if (finding.level == Finding::Level::error)
            return 2;
    }
    return 1;
}

}  // namespace zn::batch
