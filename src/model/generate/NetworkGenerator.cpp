// Repeats the built-in description and schedule with renamed cells.
#include "model/generate/NetworkGenerator.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/BuiltinNetwork.h"
#include "model/LoadSize.h"
#include "platform/Memory.h"

namespace zn::batch {

namespace {

// Builds larger descriptions and schedules as text by walking the built-in ones line by line.
// cellIndices numbers the cells by their z lines, and copyName turns a copy and such a number into
// a name. makeNetwork and makeSchedule both go through this pair, so a stimulus in the schedule
// reaches the cell that the description named. Both gather their output in Lines, which becomes a
// Text at the end. generatedSizeError works from counts alone and builds no text.
constexpr std::string_view nameDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::int32_t rowsPerCopy = 34;

struct Words {
    std::string keyword;
    std::string name;
    std::string rest;  // everything after the name, its leading space included
};

// "k name rest": the built-in lines put single spaces between their words.
Words splitNameLine(std::string_view line) {
    Words words;
    // "z ab 5 7" splits into "z", "ab" and " 5 7". The rest keeps its leading space, so callers
    // join it straight onto a new name.
    const std::size_t first = line.find(' ');
    words.keyword = line.substr(0, first);
    const std::size_t nameEnd = line.find(' ', first + 1);
    words.name = line.substr(first + 1, nameEnd - first - 1);
    words.rest = nameEnd == std::string::npos ? "" : line.substr(nameEnd);
    return words;
}

// The lines of a text being made, each ended by a line feed as it is added.
class Lines {
  public:
    void push_back(std::string_view line) {
        bytes_.append(line);
        bytes_.push_back('\n');
    }
    // Moves the bytes out, so this is the last call on a Lines object.
    Text text() { return Text::ofEndedLines(std::move(bytes_)); }

  private:
    std::string bytes_;
};

// Concatenation by appending: the operator chains trip a false warning of the optimiser.
std::string join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

// The first line starting with "f" divides the description: what lies before it is repeated for
// each copy, and what follows is written once.
bool isDefaultsStart(std::string_view line) {
    return !line.empty() && line[0] == 'f';
}

// The cells of the built-in description in the order of their z lines.
std::unordered_map<std::string, std::int32_t> cellIndices() {
    std::unordered_map<std::string, std::int32_t> indices;
    for (const std::string_view line : networkText()) {
        if (isDefaultsStart(line))
            break;
        // The size is taken before the insertion, so numbers run from 0 without gaps. A repeated
        // name keeps its first number and uses up none.
        if (!line.empty() && line[0] == 'z')
            indices.emplace(splitNameLine(line).name, static_cast<std::int32_t>(indices.size()));
    }
    return indices;
}

// " row column rest" with the row moved down by `shift`; a line without a row stays.
std::string shiftRow(const std::string& rest, std::int32_t shift) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string::npos || shift == 0)
        return rest;
    const std::size_t end = rest.find(' ', start);
    // With a shift of 34, " 5 7" becomes " 39 7". The sum is taken in 64 bits, and a first word
    // that is no number makes stoll throw.
    const std::int64_t row = std::stoll(rest.substr(start, end - start));
    return join(
        {" ", std::to_string(row + shift), end == std::string::npos ? "" : rest.substr(end)});
}

}  // namespace

std::string copyName(std::int32_t copy, std::int32_t index, const std::string& original) {
    if (copy == 0)
        return original;
    const auto base = static_cast<std::int64_t>(nameDigits.size());
    // Each copy owns a block of 73 numbers, so names stay distinct only while index is below 73.
    // The largest number, just under 200000 * 73 = 14600000, stays below 62^4 = 14776336, the
    // count of four-character names.
    std::int64_t number = (static_cast<std::int64_t>(copy) - 1) * 73 + index;
    std::string name(4, ' ');
    // Writes the number in base 62, last digit first. Copy 1, index 0 gives 0 and "AAAA"; copy 2,
    // index 0 gives 73 = 1 * 62 + 11 and "AABL".
    for (int k = 3; k >= 0; --k) {
        name[static_cast<std::size_t>(k)] = nameDigits[static_cast<std::size_t>(number % base)];
        number /= base;
    }
    return name;
}

Text makeNetwork(std::int32_t copies, std::int32_t extraSynapses) {
    const auto indices = cellIndices();
    const auto cellsPerCopy = static_cast<std::int32_t>(indices.size());
    const Text& text = networkText();
    Lines lines;
    lines.push_back(join({" ", std::to_string(copies), " copies of the built-in network"}));
    for (std::int32_t copy = 0; copy < copies; ++copy) {
        for (const std::string_view line : text) {
            if (isDefaultsStart(line))
                break;
            if (line.empty() || (line[0] != 'z' && line[0] != 'c')) {
                lines.push_back(line);
                continue;
            }
            const Words words = splitNameLine(line);
            const auto found = indices.find(words.name);
            const std::int32_t index = found == indices.end() ? 0 : found->second;
            const std::string name = copyName(copy, index, words.name);
            if (line[0] == 'c') {
                // The target is renamed with the same copy number as the cell above it, so the
                // built-in synapses stay within their copy.
                lines.push_back(join({words.keyword, " ", name, words.rest}));
                continue;
            }
            lines.push_back(
                join({words.keyword, " ", name, shiftRow(words.rest, rowsPerCopy * copy)}));
            // Extra synapse e sits in the block of cell (e / copies) % cellsPerCopy of copy
            // e % copies, before the block's own synapses.
            const std::int64_t perRound = static_cast<std::int64_t>(copies) * cellsPerCopy;
            // Visits just the e that belong to this cell. With 3 copies of 73 cells, cell 1 of
            // copy 1 starts at e = 1 * 3 + 1 = 4 and goes on with 223, 442 and so on.
            for (std::int64_t e = static_cast<std::int64_t>(index) * copies + copy;
                 e < extraSynapses; e += perRound) {
                // The last copy wraps round to copy 0; with a single copy the cell is joined to
                // itself.
                const std::int32_t next = (copy + 1) % copies;
                lines.push_back(join({"c ", copyName(next, index, words.name), " 0 "}));
            }
        }
    }
    // Once set, the flag stays set, so later lines of the section are kept whatever they start
    // with.
    bool defaults = false;
    for (const std::string_view line : text) {
        defaults = defaults || isDefaultsStart(line);
        if (defaults)
            lines.push_back(line);
    }
    return lines.text();
}

std::string generatedSizeError(std::int32_t copies, std::int32_t extraSynapses) {
    // Per copy 73 cells and 135 synapses are counted, so 2 copies with 10 extra synapses give 146
    // and 280. These constants must match the built-in description, and negative arguments would
    // turn into huge unsigned counts.
    const NetworkSize size{
        73 * static_cast<std::uint64_t>(copies),
        135 * static_cast<std::uint64_t>(copies) + static_cast<std::uint64_t>(extraSynapses)};
    const std::uint64_t needed = size.loadedBytes();
    const std::uint64_t available = availableMemory();
    if (needed <= available)
        return {};
    return "options '--copies' and '--extra-synapses' ask for a network of " +
           std::to_string(size.cells) + " cells and " + std::to_string(size.synapses) +
           " synapses, which " + memoryNeeds(needed, available);
}

Text makeSchedule(std::int32_t copies) {
    const auto indices = cellIndices();
    std::vector<std::string> words;
    for (const std::string_view line : scheduleText()) {
        if (line.empty() || line[0] == ' ')
            continue;
        std::size_t start = 0;
        // At the last word end is npos; the next search from there finds nothing and ends the
        // loop.
        while ((start = line.find_first_not_of(' ', start)) != std::string::npos) {
            const std::size_t end = line.find(' ', start);
            words.emplace_back(line.substr(start, end - start));
            start = end;
        }
    }
    Lines lines;
    // Words are read as name and cycle pairs across line ends, up to a "." in the place of a name.
    // A last word without a partner is dropped.
    for (std::size_t k = 0; k + 1 < words.size() && words[k] != "."; k += 2) {
        const std::string& name = words[k];
        const std::string& cycle = words[k + 1];
        const auto found = indices.find(name);
        // A name that is no cell has no copies, so its pair is written once, unchanged.
        if (found == indices.end()) {
            lines.push_back(join({name, " ", cycle, " "}));
            continue;
        }
        for (std::int32_t copy = 0; copy < copies; ++copy)
            lines.push_back(join({copyName(copy, found->second, name), " ", cycle, " "}));
    }
    lines.push_back(". ");
    return lines.text();
}

}  // namespace zn::batch
