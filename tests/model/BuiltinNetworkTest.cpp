// The built-in texts byte by byte, and the network that the description gives when read.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/BuiltinNetwork.h"
#include "model/DescriptionReader.h"

namespace zn {
namespace {

std::vector<std::string> linesOf(const Text& text) {
    return std::vector<std::string>(text.begin(), text.end());
}

// Numbers count from 1, so they match the positions in the text. The list is built on the first
// call and kept. A number past the end throws from at(), and so does 0, because number - 1 wraps
// to the largest size_t.
const std::string& line(std::size_t number) {
    static const std::vector<std::string> lines = linesOf(networkText());
    return lines.at(number - 1);
}

TEST(BuiltinText, TitleAndSize) {
    EXPECT_EQ(title, "Alzheimer-Demenz");
    EXPECT_EQ(title.size(), 16u);
    EXPECT_EQ(std::distance(networkText().begin(), networkText().end()), 312);
    EXPECT_EQ(line(312), "<<<");
}

TEST(BuiltinText, CommentLinesOfOneSpace) {
    std::vector<std::size_t> blank;
    for (std::size_t n = 1; n <= 312; ++n) {
        if (line(n) == " ")
            blank.push_back(n);
    }
    EXPECT_EQ(blank.size(), 79u);
    const std::vector<std::size_t> first(blank.begin(), blank.begin() + 7);
    EXPECT_EQ(first, (std::vector<std::size_t>{2, 7, 11, 15, 20, 30, 32}));
    EXPECT_EQ(blank.back(), 311u);
}

TEST(BuiltinText, EveryLineButTheLastEndsWithOneSpace) {
    // Stops before 312, since the end mark "<<<" carries no trailing space.
    for (std::size_t n = 1; n < 312; ++n) {
        const std::string& text = line(n);
        // Must be fatal: back() on an empty string is undefined.
        ASSERT_FALSE(text.empty()) << n;
        EXPECT_EQ(text.back(), ' ') << n;
        // 250 is the length at which the reader cuts a line, so no built-in line loses characters
        // in loading.
        EXPECT_LE(text.size(), 250u) << n;
        // The size test comes first because size() - 2 would wrap for a line of one character.
        const bool twoSpaces = text.size() >= 2 && text[text.size() - 2] == ' ' && text != " ";
        EXPECT_EQ(twoSpaces, n == 158) << n;
    }
}

TEST(BuiltinText, RunsOfSpacesAndDashes) {
    const std::map<std::size_t, std::string> lines = {
        {1, " watchdog "},
        {3, "z AA "},
        {5, "c AA 55 18 "},
        {31, " " + std::string(23, '-') + " "},
        {38, " " + std::string(23, '-') + " "},
        {44, " Verbindung zum Watchdog "},
        {158, "  " + std::string(17, '-') + "  "},
        {231, "  " + std::string(17, '-') + " "},
        {303, "  " + std::string(16, '-') + " "},
        {305, "f "},
        {306, "a 0.985" + std::string(5, ' ') + "Abnahmerate des EPSP "},
        {307, "d 2" + std::string(9, ' ') + "Leitungsverz\xF6gerung "},
        {308, "r 4" + std::string(9, ' ') + "Refrakt\xE4rzeit "},
        {309, "s 50.0" + std::string(6, ' ') + "Schwellenwert "},
        {310, "w 12.0" + std::string(7, ' ') + "Anfangsgewicht der Synapsen "},
    };
    for (const auto& [number, text] : lines)
        EXPECT_EQ(line(number), text) << number;
}

TEST(BuiltinText, OnlyTwoBytesOutsideAscii) {
    std::vector<std::pair<std::size_t, unsigned char>> found;
    for (std::size_t n = 1; n <= 312; ++n) {
        for (const char c : line(n)) {
            // Where char is signed, these bytes are negative and would never reach 0x80 without
            // the cast. The pair's second member turns them back into 0xF6 and 0xE4.
            if (static_cast<unsigned char>(c) >= 0x80)
                found.emplace_back(n, c);
        }
    }
    // One byte per letter, as in ISO 8859-1. A text re-saved as UTF-8 would give two bytes for
    // each letter and fail here.
    EXPECT_EQ(found,
              (std::vector<std::pair<std::size_t, unsigned char>>{{307, 0xF6}, {308, 0xE4}}));
}

TEST(BuiltinText, Schedule) {
    // Comparing whole vectors fixes the number of lines as well as their bytes, trailing spaces
    // included.
    EXPECT_EQ(linesOf(scheduleText()), (std::vector<std::string>{
                                           "AA 0 st 10 id1 70 ie1 140 ir1 215 it1 290 ii1 360 ",
                                           " \xE4h als Pause realisiert ",
                                           "it1 580 ii1 655 ik1 730 *** 1000 ",
                                           ". ",
                                       }));
}

class BuiltinNetwork : public ::testing::Test {
  protected:
    void SetUp() override {
        LoadOptions options;
        // Collects the text of each line whose target is not found; the counts test expects none.
        options.reportMissingTarget = [this](const std::string& text) { reports.push_back(text); };
        missing = loadNetwork(network, networkText(), options);
    }
    // The name must be one of the network's cells, as the result is dereferenced directly.
    const TZelle& cell(const std::string& name) { return *network.findCell(name); }

    Network network;
    std::vector<std::string> reports;
    // Starts as true so that the check for false passes only on a result that loadNetwork really
    // returned.
    bool missing = true;
};

TEST_F(BuiltinNetwork, CountsAndNoMissingTarget) {
    EXPECT_EQ(network.cellCount(), 73u);
    EXPECT_EQ(network.synapseCount(), 135u);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(reports.empty());
    // Counts by following the links, so the total of 135 is checked independently of
    // synapseCount().
    std::size_t walked = 0;
    for (const TZelle* c = network.cells; c; c = c->next) {
        for (const TSynapse* s = c->synapses; s; s = s->next) {
            EXPECT_NE(s->target, nullptr);
            ++walked;
        }
    }
    EXPECT_EQ(walked, 135u);
}

TEST_F(BuiltinNetwork, ListOrder) {
    const std::vector<std::string> expected = {
        "IN",  "iN",  "ik1", "ii1", "it1", "NN",  "nN",  "nk1", "ni1", "nt1", "SN",  "sN",  "sk1",
        "pi1", "si1", "pt1", "st1", "ON",  "oN",  "IDE", "iDE", "ir1", "ie1", "id1", "NDE", "nDE",
        "nr1", "ne1", "nd1", "SDE", "sDE", "sr1", "pe1", "se1", "pd1", "sd1", "ODE", "oDE", "INP",
        "iNP", "In",  "in",  "Ide", "ide", "NNP", "nNP", "Nn",  "nn",  "Nde", "nde", "SNP", "sNP",
        "Sn",  "pn",  "sn",  "Sde", "pde", "sde", "ONP", "oNP", "Inp", "Nnp", "Snp", "inp", "nnp",
        "pnp", "snp", "st",  "gko", "iA",  "nA",  "sA",  "AA"};
    std::vector<std::string> names;
    for (const TZelle* c = network.cells; c; c = c->next)
        names.push_back(c->name());
    EXPECT_EQ(names, expected);
    // A set drops duplicates, so 73 entries prove the names unique. Lookups by name rely on that,
    // because a repeated name would hide the older cell.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 73u);
}

TEST_F(BuiltinNetwork, CellParameters) {
    // Cells that differ from the default decay. The other 62 of the 73 must have 0.985, the value
    // of the a line in the closing f section.
    const std::map<std::string, double> decay = {{"AA", 0.92},   {"iA", 0.92},   {"gko", 0.92},
                                                 {"sA", 0.98},   {"pnp", 0.981}, {"pde", 0.981},
                                                 {"pn", 0.981},  {"pd1", 0.981}, {"pe1", 0.981},
                                                 {"pt1", 0.981}, {"pi1", 0.981}};
    const std::set<std::string> unplaced = {"AA", "sA", "nA", "iA"};
    for (const TZelle* c = network.cells; c; c = c->next) {
        const auto special = decay.find(c->name());
        // Exact comparison is intended: the reader must give the same double as the literal.
        EXPECT_EQ(c->a, special == decay.end() ? 0.985 : special->second) << c->name();
        EXPECT_EQ(c->s, 50.0) << c->name();
        EXPECT_EQ(c->r, 4) << c->name();
        EXPECT_EQ(c->v, 0.0) << c->name();
        EXPECT_EQ(c->vRest, 0.0) << c->name();
        EXPECT_EQ(c->g, 1.0) << c->name();
        EXPECT_EQ(c->h, 0.0) << c->name();
        EXPECT_EQ(c->potential(), 0.0) << c->name();
        EXPECT_EQ(c->refractoryLeft(), 0) << c->name();
        EXPECT_EQ(c->gaugeLevel, 0) << c->name();
        if (unplaced.count(c->name())) {
            EXPECT_EQ(c->row, -1) << c->name();
            EXPECT_EQ(c->column, -1) << c->name();
        } else {
            EXPECT_GE(c->row, 1) << c->name();
            EXPECT_LE(c->row, 33) << c->name();
            EXPECT_GE(c->column, 2) << c->name();
            EXPECT_LE(c->column, 63) << c->name();
        }
    }
    // gko and IN sit on the first and last rows of the range above, 1 and 33, so both bounds are
    // reached.
    EXPECT_EQ(cell("gko").row, 1);
    EXPECT_EQ(cell("gko").column, 5);
    EXPECT_EQ(cell("IN").row, 33);
    EXPECT_EQ(cell("IN").column, 50);
}

// The target is kept as a name and resolved through cell() in the test, so the check compares cell
// addresses and not just names.
struct SynapseFact {
    const char* target;
    double w;
    std::int32_t d;
};

TEST_F(BuiltinNetwork, SynapseListsOfSomeBlocks) {
    const std::map<std::string, std::vector<SynapseFact>> blocks = {
        {"AA", {{"sA", 16.5, 2}, {"AA", 55, 18}}},
        {"nA", {{"gko", -48, 2}, {"sA", -48, 2}}},
        {"gko",
         {{"pi1", 12, 2},
          {"pe1", 12, 2},
          {"pn", 12, 2},
          {"pt1", 16, 2},
          {"pd1", 16, 2},
          {"pde", 16, 2},
          {"pnp", 49, 2}}},
        {"st", {{"st1", 12, 2}, {"sd1", 12, 2}, {"sde", 12, 2}, {"snp", 12, 2}}},
        {"snp", {{"iA", 55, 2}, {"Snp", 12, 2}, {"pnp", 30, 2}, {"snp", 12, 5}}},
        {"Snp", {}},
    };
    for (const auto& [name, facts] : blocks) {
        std::size_t k = 0;
        for (const TSynapse* s = cell(name).synapses; s; s = s->next, ++k) {
            // Fatal, because a longer list than expected would index past the end of facts.
            ASSERT_LT(k, facts.size()) << name;
            EXPECT_EQ(s->target, &cell(facts[k].target)) << name << ' ' << k;
            EXPECT_EQ(s->w, facts[k].w) << name << ' ' << k;
            EXPECT_EQ(s->d, facts[k].d) << name << ' ' << k;
        }
        // Catches the opposite case, a list that ends too early.
        EXPECT_EQ(k, facts.size()) << name;
    }
}

TEST_F(BuiltinNetwork, SynapseDefaultsAndDelays) {
    // Cells whose synapse onto themselves has delay 5 in place of the default 2.
    const std::set<std::string> slowSelf = {"snp", "sde", "sn", "sNP", "se1", "sDE", "sN"};
    std::size_t unweighted = 0;
    std::size_t fiveDelays = 0;
    for (const TZelle* c = network.cells; c; c = c->next) {
        for (const TSynapse* s = c->synapses; s; s = s->next) {
            EXPECT_EQ(s->w0, s->w);
            // No built-in synapse has an m of its own, so the fill step copies the weight into it.
            EXPECT_EQ(s->m, s->w0);
            EXPECT_EQ(s->i, 1.0);
            EXPECT_EQ(s->l, -1.0);
            EXPECT_EQ(network.countdown(*s), 0);
            if (s->w == 12.0)
                ++unweighted;
            const bool self = s->target == c;
            if (c->name() == "AA" && self) {
                EXPECT_EQ(s->d, 18);
            } else if (self && slowSelf.count(c->name())) {
                EXPECT_EQ(s->d, 5) << c->name();
                EXPECT_EQ(s->w, 12.0) << c->name();
                ++fiveDelays;
            } else {
                // Everything else has the default delay. Of 135 synapses, 7 have delay 5 and one,
                // AA onto itself, has 18, which leaves 127 here.
                EXPECT_EQ(s->d, 2) << c->name();
            }
        }
    }
    // Without this count, a self synapse missing from the network would go unnoticed, since the
    // loop checks just those it meets.
    EXPECT_EQ(fiveDelays, 7u);
    // 17 lines without a weight get it from the w line; 10 lines give 12 themselves.
    EXPECT_EQ(unweighted, 27u);
}

}  // namespace
}  // namespace zn
