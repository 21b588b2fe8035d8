// The two passes of the description reader and its fill step. Pass 1 creates the cells and
// sets their parameters; pass 2 creates the synapses, which may name cells of later lines.
#include "model/DescriptionReader.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "model/Words.h"
#include "model/Wrapping.h"

namespace zn {

namespace {

constexpr double unsetReal = -1.0;
constexpr std::int32_t unsetInteger = -1;
constexpr std::size_t storedNameLength = 4;
constexpr std::size_t lookupWordLength = 10;
// Lines (or cells) between two checkpoints: a few microseconds of reading.
constexpr std::size_t checkpointEvery = 4096;

// For each field that lines of every record fill, how many of the oldest records of one kind
// such a line has filled. A record once filled stays filled: explicit values go only to the
// newest cell or synapse, and none made before a filling line becomes the current one again. So
// each filling line visits only the records made since the last one, and reading stays linear in
// the text. The records themselves are the network's, in the order they were made.
template <std::size_t fields>
class Filled {
  public:
    // Fills field `field` of the records not yet filled, of `made` records so far. A value
    // equal to the unset mark would change nothing (a twin, v with vRest or w0 with w, equals
    // its field while that is unset), so it leaves the records to the next filling line.
    template <typename Fill>
    void fill(std::size_t field, bool unsetValue, std::size_t made, Fill fillOne) {
        if (unsetValue)
            return;
        for (std::size_t k = filled_[field]; k < made; ++k)
            fillOne(k);
        filled_[field] = made;
    }

  private:
    std::array<std::size_t, fields> filled_{};
};

enum CellField : std::size_t { fieldA, fieldS, fieldVRest, fieldG, fieldH, fieldR, cellFields };
enum SynapseField : std::size_t { fieldD, fieldW, fieldI, fieldM, fieldL, synapseFields };

class Reader {
  public:
    Reader(Network& network, const Text& text, const LoadOptions& options)
        : network_(network), text_(text), options_(options) {}

    bool run() {
        network_.clear();
        pass(1);
        pass(2);
        fill();
        return missingTarget_;
    }

  private:
    void pass(int number) {
        // Only lines of this pass's block can have a current cell.
        current_ = nullptr;
        currentSynapse_ = nullptr;
        lineNumber_ = 0;
        const char nameKeyword = number == 1 ? 'z' : 'c';
        // The lines from here to `lookahead` lines on, read once: as each comes in, the name it
        // will look up is asked for.
        std::array<std::string_view, lookahead> waiting;
        Text::Iterator ahead = text_.begin();
        std::size_t read = 0;
        const auto readAhead = [&] {
            waiting[read++ % lookahead] = *ahead;
            prefetchNameOf(*ahead++, nameKeyword);
        };
        while (read < lookahead && ahead != text_.end())
            readAhead();
        for (std::size_t next = 0; next < read; ++next) {
            const std::string_view line = waiting[next % lookahead];
            if (ahead != text_.end())
                readAhead();
            if (++lineNumber_ % checkpointEvery == 0)
                checkpoint();
            if (line == "<<<")
                break;
            // Both views are set from the one value, not one from the other: reading back a
            // view just stored as two words would wait for the stores.
            const std::string_view cut = line.substr(0, maxLineLength);
            asRead_ = cut;
            if (cut.empty())
                continue;
            rest_ = cut;
            if (number == 1) {
                firstPassLine();
            } else {
                secondPassLine();
            }
        }
    }

    void checkpoint() const {
        if (options_.checkpoint)
            options_.checkpoint();
    }

    // The name that a line some way ahead will look up or store (a z line's in pass 1, a c
    // line's target in pass 2) is asked for in the name index now: lookups in a large network
    // would otherwise wait on memory one after the other.
    static constexpr std::size_t lookahead = 16;

    // The words are a few bytes each: plain loops find them sooner than library searches.
    void prefetchNameOf(std::string_view line, char keyword) const {
        if (line.empty() || line.front() != keyword)
            return;
        const std::size_t end = line.size();
        std::size_t at = 1;
        while (at < end && line[at] != ' ')
            ++at;
        while (at < end && line[at] == ' ')
            ++at;
        const std::size_t start = at;
        const std::size_t most = keyword == 'z' ? storedNameLength : lookupWordLength;
        while (at < end && line[at] != ' ' && at - start < most)
            ++at;
        if (at != start)
            network_.prefetchName(line.substr(start, at - start));
    }

    void firstPassLine() {
        switch (rest_.front()) {
            case 'f':
                defaultsMode_ = true;
                break;
            case 'z':
                createCell();
                break;
            case 'a':
                setCellReal(fieldA, &TZelle::a, nullptr);
                break;
            case 's':
                setCellReal(fieldS, &TZelle::s, nullptr);
                break;
            case 'v':
                setCellReal(fieldVRest, &TZelle::vRest, &TZelle::v);
                break;
            case 'g':
                setCellReal(fieldG, &TZelle::g, nullptr);
                break;
            case 'h':
                setCellReal(fieldH, &TZelle::h, nullptr);
                break;
            case 'r':
                setRefractoryPeriod();
                break;
            default:
                break;
        }
    }

    void secondPassLine() {
        switch (rest_.front()) {
            case 'f':
                defaultsMode_ = true;
                break;
            case 'z':
                findBlockCell();
                break;
            case 'c':
                createSynapse();
                break;
            case 'd':
                fillDelays();
                break;
            case 'w':
                fillWeights();
                break;
            case 'i':
                setSynapseReal(fieldI, &TSynapse::i);
                break;
            case 'm':
                setSynapseReal(fieldM, &TSynapse::m);
                break;
            case 'l':
                setSynapseReal(fieldL, &TSynapse::l);
                break;
            default:
                break;
        }
    }

    void createCell() {
        defaultsMode_ = false;
        nextWord(rest_);
        const std::string_view word = nextWord(rest_);
        TZelle& cell = network_.addCell(word.substr(0, storedNameLength));
        const std::int32_t row = integer();
        cell.row = row == unsetInteger ? row : wrappingAdd(row, options_.rowOffset);
        const std::int32_t column = integer();
        cell.column = column == unsetInteger ? column : wrappingAdd(column, options_.columnOffset);
        current_ = &cell;
        currentSynapse_ = nullptr;
        if (options_.report)
            options_.report->cellCreated(lineNumber_, cell, std::string(word));
    }

    // `twin`, when given, receives the same value (v goes with vRest); the unset test is on
    // `field`.
    void setCellReal(CellField which, double TZelle::*field, double TZelle::*twin) {
        nextWord(rest_);
        const double value = real();
        if (defaultsMode_) {
            fillCells(which, value == unsetReal, [&](TZelle& cell) {
                if (cell.*field == unsetReal)
                    setReal(cell, field, twin, value);
            });
        } else if (current_) {
            setReal(*current_, field, twin, value);
        } else {
            ignored(LoadReport::Ignored::noCell);
        }
    }

    static void setReal(TZelle& cell, double TZelle::*field, double TZelle::*twin, double value) {
        cell.*field = value;
        if (twin)
            cell.*twin = value;
    }

    void setRefractoryPeriod() {
        nextWord(rest_);
        const std::int32_t value = integer();
        if (defaultsMode_) {
            fillCells(fieldR, value == unsetInteger, [value](TZelle& cell) {
                if (cell.r == unsetInteger)
                    cell.r = value;
            });
        } else if (current_) {
            current_->r = value;
        } else {
            ignored(LoadReport::Ignored::noCell);
        }
    }

    void findBlockCell() {
        defaultsMode_ = false;
        nextWord(rest_);
        const std::string_view word = nextWord(rest_).substr(0, lookupWordLength);
        currentSynapse_ = nullptr;
        // The passes meet the same z lines in the same order. While every name is a cell's
        // own, the cell of this line is the one of the same line in pass 1, and a word longer
        // than a stored name names none.
        if (network_.namesRepeat())
            current_ = network_.findCell(word);
        else
            current_ = word.size() <= storedNameLength ? &network_.cellMade(zLines_) : nullptr;
        ++zLines_;
        if (options_.report)
            options_.report->blockStarted(lineNumber_, current_, std::string(word));
    }

    void createSynapse() {
        if (defaultsMode_ || !current_) {
            ignored(defaultsMode_ ? LoadReport::Ignored::defaultsSection
                                  : LoadReport::Ignored::noCell);
            return;
        }
        nextWord(rest_);
        TSynapse& synapse = network_.addSynapse(*current_);
        currentSynapse_ = &synapse;
        const std::string_view word = nextWord(rest_);
        synapse.target = network_.findCell(word.substr(0, lookupWordLength));
        if (!synapse.target) {
            missingTarget_ = true;
            if (options_.reportMissingTarget)
                options_.reportMissingTarget(std::string(asRead_));
            if (options_.report)
                options_.report->missingTarget(lineNumber_, std::string(word));
        }
        synapse.w = real();
        synapse.d = integer();
        synapse.w0 = synapse.w;
        synapse.i = unsetReal;
        synapse.m = unsetReal;
        synapse.l = unsetReal;
    }

    void dropCurrent() {
        current_ = nullptr;
        currentSynapse_ = nullptr;
    }

    void fillDelays() {
        nextWord(rest_);
        const std::int32_t value = integer();
        fillSynapses(fieldD, value == unsetInteger, [value](TSynapse& synapse) {
            if (synapse.d == unsetInteger)
                synapse.d = value;
        });
        dropCurrent();
    }

    void fillWeights() {
        nextWord(rest_);
        const double value = real();
        fillSynapses(fieldW, value == unsetReal, [value](TSynapse& synapse) {
            if (synapse.w == unsetReal) {
                synapse.w = value;
                synapse.w0 = value;
            }
        });
        dropCurrent();
    }

    void setSynapseReal(SynapseField which, double TSynapse::*field) {
        nextWord(rest_);
        const double value = real();
        if (defaultsMode_) {
            fillSynapses(which, value == unsetReal, [field, value](TSynapse& synapse) {
                if (synapse.*field == unsetReal)
                    synapse.*field = value;
            });
            dropCurrent();
        } else if (currentSynapse_) {
            currentSynapse_->*field = value;
        } else {
            ignored(current_ ? LoadReport::Ignored::noSynapse : LoadReport::Ignored::noCell);
        }
    }

    template <typename Fill>
    void fillCells(CellField which, bool unsetValue, Fill fillOne) {
        cellsFilled_.fill(which, unsetValue, network_.cellCount(),
                          [&](std::size_t k) { fillOne(network_.cellMade(k)); });
    }

    template <typename Fill>
    void fillSynapses(SynapseField which, bool unsetValue, Fill fillOne) {
        synapsesFilled_.fill(which, unsetValue, network_.synapseCount(),
                             [&](std::size_t k) { fillOne(network_.synapseMade(k)); });
    }

    // The number readers, telling the report of a word that is no number.
    std::int32_t integer() {
        const std::string word = options_.report ? frontWord() : std::string();
        const std::int32_t value = nextInteger(rest_, error_);
        if (error_ && options_.report)
            options_.report->notANumber(lineNumber_, word);
        return value;
    }

    double real() {
        const std::string word = options_.report ? frontWord() : std::string();
        const double value = nextReal(rest_, error_);
        if (error_ && options_.report)
            options_.report->notANumber(lineNumber_, word);
        return value;
    }

    // The word the next number reader will take, for the report.
    std::string frontWord() const {
        const std::size_t first = rest_.find_first_not_of(' ');
        if (first == std::string_view::npos)
            return {};
        return std::string(rest_.substr(first, rest_.find(' ', first) - first));
    }

    void ignored(LoadReport::Ignored why) {
        if (options_.report)
            options_.report->lineIgnored(lineNumber_, asRead_.front(), why);
    }

    void fill() {
        std::size_t visited = 0;
        for (TZelle* cell = network_.cells; cell; cell = cell->next) {
            if (++visited % checkpointEvery == 0)
                checkpoint();
            if (cell->v == unsetReal)
                cell->v = 0.0;
            if (cell->vRest == unsetReal)
                cell->vRest = 0.0;
            if (cell->g == unsetReal)
                cell->g = 1.0;
            if (cell->h == unsetReal)
                cell->h = 0.0;
            cell->gaugeLevel = 0;
            for (TSynapse* synapse = cell->synapses; synapse; synapse = synapse->next) {
                if (synapse->i == unsetReal)
                    synapse->i = 1.0;
                if (synapse->m == unsetReal)
                    synapse->m = synapse->w0;
            }
        }
    }

    Network& network_;
    const Text& text_;
    const LoadOptions& options_;
    Filled<cellFields> cellsFilled_;
    Filled<synapseFields> synapsesFilled_;
    std::string_view asRead_;  // the line as read, in the text
    std::string_view rest_;    // what the word readers have left of it
    bool defaultsMode_ = false;
    TZelle* current_ = nullptr;
    TSynapse* currentSynapse_ = nullptr;
    bool error_ = false;  // set by the number readers; only the report hears of it
    std::size_t lineNumber_ = 0;
    bool missingTarget_ = false;
    std::size_t zLines_ = 0;  // z lines met so far in pass 2
};

}  // namespace

bool loadNetwork(Network& network, const Text& text, const LoadOptions& options) {
    return Reader(network, text, options).run();
}

}  // namespace zn
