// The present reader against the reference reader kept from before reading became linear: on
// random and hostile descriptions both build the same records in the same order, field for
// field, and report the same missing targets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "ReferenceReader.h"
#include "model/BuiltinNetwork.h"
#include "model/DescriptionReader.h"

namespace zn {
namespace {

using Lines = std::vector<std::string>;

// Bit for bit, so that NaN agrees with NaN and -0.0 differs from 0.0.
bool same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Cells of two networks have different addresses, so a pointer to a cell is compared by the cell's
// position in its own list, counted from 0 at the front.
std::unordered_map<const TZelle*, int> placesOf(const Network& network) {
    std::unordered_map<const TZelle*, int> places;
    int k = 0;
    for (const TZelle* cell = network.cells; cell; cell = cell->next)
        places[cell] = k++;
    return places;
}

// A null target becomes -1, which no real position equals, so a missing target agrees only with a
// missing one. A target outside the network's own list makes at() throw.
int placeOf(const std::unordered_map<const TZelle*, int>& places, const TZelle* cell) {
    return cell ? places.at(cell) : -1;
}

// Walks both synapse lists in step and compares pair by pair, so the order of the records counts
// as well as their values. Each network is passed along because targets, countdowns and gauge
// levels can only be read against the network that owns the synapse.
void expectSameSynapses(const TZelle& a, const TZelle& b, const Network& na, const Network& nb) {
    const auto placesA = placesOf(na);
    const auto placesB = placesOf(nb);
    const TSynapse* x = a.synapses;
    const TSynapse* y = b.synapses;
    for (; x && y; x = x->next, y = y->next) {
        EXPECT_EQ(placeOf(placesA, x->target), placeOf(placesB, y->target));
        EXPECT_TRUE(same(x->w, y->w) && same(x->w0, y->w0) && same(x->i, y->i) &&
                    same(x->m, y->m) && same(x->l, y->l))
            << a.name();
        EXPECT_EQ(x->d, y->d);
        EXPECT_EQ(na.countdown(*x), nb.countdown(*y));
        EXPECT_EQ(na.gaugeLevel(*x), nb.gaugeLevel(*y));
    }
    // The loop stops at the end of the shorter list; a pointer still set on one side means that
    // this cell has more synapses there.
    EXPECT_EQ(x == nullptr, y == nullptr) << a.name();
}

void expectSameNetworks(const Network& a, const Network& b) {
    // A failed ASSERT leaves this function at once, so networks of different sizes give one clear
    // failure instead of one for each shifted cell.
    ASSERT_EQ(a.cellCount(), b.cellCount());
    ASSERT_EQ(a.synapseCount(), b.synapseCount());
    const TZelle* x = a.cells;
    const TZelle* y = b.cells;
    for (; x && y; x = x->next, y = y->next) {
        EXPECT_EQ(x->name(), y->name());
        EXPECT_EQ(x->row, y->row);
        EXPECT_EQ(x->column, y->column);
        EXPECT_EQ(x->r, y->r);
        EXPECT_EQ(x->gaugeLevel, y->gaugeLevel);
        EXPECT_EQ(x->refractoryLeft(), y->refractoryLeft());
        EXPECT_TRUE(same(x->potential(), y->potential()) && same(x->s, y->s) && same(x->a, y->a) &&
                    same(x->v, y->v) && same(x->vRest, y->vRest) && same(x->g, y->g) &&
                    same(x->h, y->h))
            << x->name();
        expectSameSynapses(*x, *y, a, b);
    }
    EXPECT_EQ(x == nullptr, y == nullptr);
}

// Loads one text into two fresh networks, once with each reader, and compares the returned flag,
// the reported lines in their order, and then every record. The two option sets differ only in the
// list their reports go to.
void expectAgreement(const Lines& text) {
    Lines reportsNow;
    Lines reportsBefore;
    LoadOptions now;
    now.reportMissingTarget = [&](const std::string& line) { reportsNow.push_back(line); };
    LoadOptions before;
    before.reportMissingTarget = [&](const std::string& line) { reportsBefore.push_back(line); };
    Network present;
    Network reference;
    EXPECT_EQ(loadNetwork(present, text, now), reference::loadNetwork(reference, text, before));
    EXPECT_EQ(reportsNow, reportsBefore);
    expectSameNetworks(present, reference);
}

// Lines of every kind, with the values that matter: unset marks in their several spellings,
// words that are no numbers, extremes, missing words.
Lines randomText(std::uint32_t seed) {
    // ABCDE is longer than the 4 bytes a cell keeps of its name: the cell is stored as ABCD, and a
    // lookup of ABCDE then finds nothing, which gives missing targets.
    static const char* const names[] = {"A", "B", "C", "AB", "ABCDE", "sA", "x", ""};
    static const char* const values[] = {
        "-1",          "-1.0",        "-1e0", "-0.1e1", "0",  "1",  "2.5",
        "1e308",       "-1e308",      "nan",  "1.5",    "7",  "-3", "2147483647",
        "-2147483648", "99999999999", "+4",   "0.98",   "55", ""};
    // The generator yields the same numbers for the same seed, so a failing seed can be run again
    // alone.
    std::mt19937 random(seed);
    const auto pick = [&random](const auto& list) {
        return std::string(list[random() % std::size(list)]);
    };
    Lines text;
    const std::size_t count = 1 + random() % 150;
    // Z, the space, x, 1 and - start lines that neither pass of the reference reader acts on; they
    // must be skipped without disturbing the current cell or the mode.
    const std::string letters = "zfarsvghcdwimlZ< x1-";
    for (std::size_t k = 0; k < count; ++k) {
        const char letter = letters[random() % letters.size()];
        std::string line;
        if (letter == 'z' || letter == 'c')
            line = std::string(1, letter) + " " + pick(names) + " " + pick(values) + " " +
                   pick(values) + " ";
        else if (letter == '<')
            line = random() % 2 ? "<<<" : "<<< ";
        else if (letter == 'f')
            line = "f";
        else
            line = std::string(1, letter) + " " + pick(values) + (random() % 2 ? " tail" : "");
        // About one line in ten grows by 0 to 299 spaces or y's and a carriage return, so an end
        // line that gets such a tail no longer ends the text.
        if (random() % 10 == 0)
            line += std::string(random() % 300, random() % 2 ? ' ' : 'y') + "\r";
        text.push_back(line);
    }
    return text;
}

TEST(ReaderAgreement, RandomDescriptions) {
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
        // Names the seed in every failure below it.
        SCOPED_TRACE(seed);
        expectAgreement(randomText(seed));
    }
}

TEST(ReaderAgreement, TheBuiltInDescription) {
    expectAgreement(Lines(networkText().begin(), networkText().end()));
}

// Defaults lines between cells, unset marks given back after a default, synapse lines in
// pairs with d and w, and defaults for the synapses of later blocks.
TEST(ReaderAgreement, LinesThatReachEveryRecord) {
    Lines text;
    for (int k = 0; k < 200; ++k) {
        // The longest names, such as c199, have exactly 4 bytes, so none is cut and each can be
        // found again.
        const std::string name = "c" + std::to_string(k);
        text.push_back("z " + name + " " + std::to_string(k % 7) + " 3");
        if (k % 3 == 0)
            text.push_back("a -1");
        text.push_back("f");
        // A default of -1 leaves unset cells unset for a later default: c0 has a at -1 after its
        // own line and after this one at k 0, and takes 0.5 at k 1.
        text.push_back(k % 5 == 0 ? "a -1" : "a 0.5");
        text.push_back("s " + std::to_string(k % 4 - 1));
        text.push_back("r -1");
        text.push_back("v 2");
        // A repeated z line makes a second cell of the name and ends the defaults mode, so the g
        // line after it sets that cell alone instead of filling all the unset ones.
        if (k % 11 == 0)
            text.push_back("z " + name);
        text.push_back("g 1.5");
    }
    text.push_back("h 0.25");
    for (int k = 0; k < 200; ++k) {
        // The first pass makes a further cell for each of these lines too, so every name now
        // occurs at least twice and the second pass must pick the newest.
        text.push_back("z c" + std::to_string(k));
        text.push_back("c c" + std::to_string((k * 7) % 200) + (k % 2 ? " -1 " : " 3 ") +
                       std::to_string(k % 3 - 1));
        text.push_back("i -1");
        // In the reference reader a d line also drops the current cell, so the c line and the m
        // line that follow have no effect until the next z line. The present reader must ignore
        // them too.
        text.push_back(k % 4 == 0 ? "d -1" : "d " + std::to_string(k));
        text.push_back("c c" + std::to_string(k) + " -1");
        text.push_back("m " + std::to_string(k % 3 - 1));
        if (k % 6 == 0)
            text.push_back("w 4");
        if (k % 9 == 0) {
            text.push_back("f");
            text.push_back("i 2");
            text.push_back("l -1");
            text.push_back("m 8");
        }
    }
    // Last defaults, after every synapse has been made: they reach whatever is still unset in any
    // block.
    text.push_back("f");
    text.push_back("l 3");
    text.push_back("w 12");
    text.push_back("d 2");
    expectAgreement(text);
}

}  // namespace
}  // namespace zn
