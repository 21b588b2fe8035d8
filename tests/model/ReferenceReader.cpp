// The description reader as it was before reading became linear: every defaults line walks every
// cell or synapse. Kept as the reference the present reader must agree with on any text.
#include "model/ReferenceReader.h"

#include <string>
#include <vector>

#include "model/Words.h"
#include "model/Wrapping.h"

namespace zn::reference {

namespace {

// The mark is an ordinary value that a text can give as well: -1, -1.0 and -1e0 all read as the
// same number, so writing one of them makes a field unset again and open to a later default.
constexpr double unsetReal = -1.0;
constexpr std::int32_t unsetInteger = -1;
// Names are stored shorter than they are looked up. A cell ABCDE is stored as ABCD; looking up
// ABCDE finds nothing, while ABCD finds it.
constexpr std::size_t storedNameLength = 4;
constexpr std::size_t lookupWordLength = 10;

std::string cut(std::string word, std::size_t length) {
    if (word.size() > length)
        word.resize(length);
    return word;
}

class Reader {
  public:
    Reader(Network& network, const std::vector<std::string>& text, const LoadOptions& options)
        : network_(network), text_(text), options_(options) {}

    // The first pass makes all cells, so that in the second a synapse can name a cell that stands
    // further down the text. The fixed fallbacks come last, because a field filled earlier would
    // no longer look unset to the defaults lines. True means that some target was missing, not
    // that loading succeeded.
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
        for (const std::string& line : text_) {
            // Compared before the line is cut and over its whole length, so "<<< " does not end
            // the text. Both passes stop at the same line.
            if (line == "<<<")
                break;
            buffer_.assign(line, 0, maxLineLength);
            if (buffer_.empty())
                continue;
            // The word readers take words off the front of the buffer, so the report of a missing
            // target needs this copy. It holds the line as cut to the maximum length.
            asRead_ = buffer_;
            if (number == 1) {
                firstPassLine();
            } else {
                secondPassLine();
            }
        }
    }

    // Handles cells and their own values; the lines for synapses fall through to the default case
    // and wait for the second pass.
    void firstPassLine() {
        switch (buffer_.front()) {
            case 'f':
                defaultsMode_ = true;
                break;
            case 'z':
                createCell();
                break;
            case 'a':
                setCellReal(&TZelle::a, nullptr);
                break;
            case 's':
                setCellReal(&TZelle::s, nullptr);
                break;
            case 'v':
                setCellReal(&TZelle::vRest, &TZelle::v);
                break;
            case 'g':
                setCellReal(&TZelle::g, nullptr);
                break;
            case 'h':
                setCellReal(&TZelle::h, nullptr);
                break;
            case 'r':
                setRefractoryPeriod();
                break;
            default:
                break;
        }
    }

    // Here a z line only selects the cell made for it earlier, and the lines for cell values are
    // skipped.
    void secondPassLine() {
        switch (buffer_.front()) {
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
                setSynapseReal(&TSynapse::i);
                break;
            case 'm':
                setSynapseReal(&TSynapse::m);
                break;
            case 'l':
                setSynapseReal(&TSynapse::l);
                break;
            default:
                break;
        }
    }

    void createCell() {
        defaultsMode_ = false;
        // Drops the whole first word, not just its letter, so "zelle A" makes a cell A as "z A"
        // does.
        nextWord(buffer_);
        TZelle& cell = network_.addCell(cut(nextWord(buffer_), storedNameLength));
        const std::int32_t row = nextInteger(buffer_, error_);
        // The unset mark is not shifted: with an offset of 10, row 2 becomes 12 but row -1 stays
        // -1.
        cell.row = row == unsetInteger ? row : wrappingAdd(row, options_.rowOffset);
        const std::int32_t column = nextInteger(buffer_, error_);
        cell.column = column == unsetInteger ? column : wrappingAdd(column, options_.columnOffset);
        current_ = &cell;
        currentSynapse_ = nullptr;
    }

    // `twin`, when given, receives the same value (v goes with vRest); the unset test is on
    // `field`.
    void setCellReal(double TZelle::*field, double TZelle::*twin) {
        nextWord(buffer_);
        const double value = nextReal(buffer_, error_);
        // A default reaches only the cells made so far that still hold the mark; cells made by
        // later lines are untouched by it. Outside the defaults mode the value replaces whatever
        // the current cell has, and before the first z line it is dropped.
        if (defaultsMode_) {
            for (TZelle* cell = network_.cells; cell; cell = cell->next) {
                if (cell->*field == unsetReal)
                    setReal(*cell, field, twin, value);
            }
        } else if (current_) {
            setReal(*current_, field, twin, value);
        }
    }

    static void setReal(TZelle& cell, double TZelle::*field, double TZelle::*twin, double value) {
        cell.*field = value;
        if (twin)
            cell.*twin = value;
    }

    void setRefractoryPeriod() {
        nextWord(buffer_);
        const std::int32_t value = nextInteger(buffer_, error_);
        if (defaultsMode_) {
            for (TZelle* cell = network_.cells; cell; cell = cell->next) {
                if (cell->r == unsetInteger)
                    cell->r = value;
            }
        } else if (current_) {
            current_->r = value;
        }
    }

    void findBlockCell() {
        defaultsMode_ = false;
        nextWord(buffer_);
        const std::string word = cut(nextWord(buffer_), lookupWordLength);
        currentSynapse_ = nullptr;
        // With several cells of one name this is the newest, so the synapses of all their blocks
        // gather there. It is null for a name longer than the stored 4 bytes, and the block's c
        // lines are then ignored.
        current_ = network_.findCell(word);
    }

    void createSynapse() {
        // A c line after an f line, or without a current cell, makes nothing and reports nothing,
        // even if its target does not exist.
        if (defaultsMode_ || !current_)
            return;
        nextWord(buffer_);
        TSynapse& synapse = network_.addSynapse(*current_);
        currentSynapse_ = &synapse;
        // A synapse with an unknown target is still added, with a null target, and keeps its place
        // in the list.
        synapse.target = network_.findCell(cut(nextWord(buffer_), lookupWordLength));
        if (!synapse.target) {
            missingTarget_ = true;
            if (options_.reportMissingTarget)
                options_.reportMissingTarget(asRead_);
        }
        synapse.w = nextReal(buffer_, error_);
        synapse.d = nextInteger(buffer_, error_);
        synapse.w0 = synapse.w;
        // Set to the mark explicitly, so that later defaults lines and the final fill can tell
        // these fields were not given.
        synapse.i = unsetReal;
        synapse.m = unsetReal;
        synapse.l = unsetReal;
    }

    template <typename Visit>
    void forEachSynapse(Visit visit) {
        for (TZelle* cell = network_.cells; cell; cell = cell->next) {
            for (TSynapse* synapse = cell->synapses; synapse; synapse = synapse->next) {
                visit(*synapse);
            }
        }
    }

    // After this, c lines and single synapse values have no effect until another z line finds a
    // cell. The defaults mode is left as it is.
    void dropCurrent() {
        current_ = nullptr;
        currentSynapse_ = nullptr;
    }

    // Acts as a default in either mode, on all synapses made so far: after "c B 3 -1", a line "d
    // 5" gives that synapse a delay of 5, while one made later with -1 waits for the next d line.
    void fillDelays() {
        nextWord(buffer_);
        const std::int32_t value = nextInteger(buffer_, error_);
        forEachSynapse([value](TSynapse& synapse) {
            if (synapse.d == unsetInteger)
                synapse.d = value;
        });
        dropCurrent();
    }

    void fillWeights() {
        nextWord(buffer_);
        const double value = nextReal(buffer_, error_);
        forEachSynapse([value](TSynapse& synapse) {
            // Only w is tested; w0 follows it, so that the final fill gives m the filled weight
            // and not the mark.
            if (synapse.w == unsetReal) {
                synapse.w = value;
                synapse.w0 = value;
            }
        });
        dropCurrent();
    }

    void setSynapseReal(double TSynapse::*field) {
        nextWord(buffer_);
        const double value = nextReal(buffer_, error_);
        if (defaultsMode_) {
            forEachSynapse([field, value](TSynapse& synapse) {
                if (synapse.*field == unsetReal)
                    synapse.*field = value;
            });
            dropCurrent();
        } else if (currentSynapse_) {
            currentSynapse_->*field = value;
        }
    }

    // Replaces the marks still left with fixed values. Fields not named here, such as a, s, r, d
    // and l, keep -1 if no line set them.
    void fill() {
        for (TZelle* cell = network_.cells; cell; cell = cell->next) {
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
                // Without a value of its own, m takes the starting weight: a synapse read with w 4
                // gets m 4. If w0 is itself unset, m stays at -1.
                if (synapse->m == unsetReal)
                    synapse->m = synapse->w0;
            }
        }
    }

    Network& network_;
    const std::vector<std::string>& text_;
    const LoadOptions& options_;
    std::string buffer_;
    std::string asRead_;
    // Carries over from the first pass into the second. That changes nothing, since no synapse
    // exists before the second pass meets a z line, and a z line ends the mode.
    bool defaultsMode_ = false;
    TZelle* current_ = nullptr;
    TSynapse* currentSynapse_ = nullptr;
    bool error_ = false;  // set by the number readers; nothing acts on it
    bool missingTarget_ = false;
};

}  // namespace

bool loadNetwork(Network& network, const std::vector<std::string>& text,
                 const LoadOptions& options) {
    return Reader(network, text, options).run();
}

}  // namespace zn::reference
