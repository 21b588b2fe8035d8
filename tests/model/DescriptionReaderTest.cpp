// The description reader: kinds of line, cell and synapse lines, defaults mode, the fill step,
// the cuts of names and lines, and the report of a missing target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DescriptionReader.h"

namespace zn {
namespace {

using Lines = std::vector<std::string>;

// Feeds short descriptions to loadNetwork and compares the cells and synapses that come out. The
// ReaderTest fixture holds the network and the reported lines; load() fills both, and cellNames()
// and synapsesOf() flatten the linked lists for comparison. Reading takes two passes: the first
// creates the cells, the second finds each block's cell by name and attaches its synapses. New
// entries go to the head of their list, so expected values stand in reverse order of the text. A
// value of -1 means unset throughout.
std::vector<std::string> cellNames(const Network& network) {
    std::vector<std::string> names;
    for (const TZelle* cell = network.cells; cell; cell = cell->next)
        names.push_back(cell->name());
    return names;
}

// Index 0 is the synapse of the cell's last accepted c line. The pointers refer into the network
// and are for use before the next load.
std::vector<const TSynapse*> synapsesOf(const TZelle& cell) {
    std::vector<const TSynapse*> list;
    for (const TSynapse* s = cell.synapses; s; s = s->next)
        list.push_back(s);
    return list;
}

class ReaderTest : public ::testing::Test {
  protected:
    bool load(const Lines& text, LoadOptions options = {}) {
        // Overwrites any callback in the options passed in. Reports add up over several loads
        // within one test.
        options.reportMissingTarget = [this](const std::string& line) { reports.push_back(line); };
        return loadNetwork(network, text, options);
    }
    const TZelle& cell(const std::string& name) {
        const TZelle* found = network.findCell(name);
        // A fatal assertion would not compile here, because it returns without a value; this one
        // at least names the cell that was not found.
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    Network network;
    Lines reports;
};

TEST_F(ReaderTest, TheFirstCharacterDecidesTheKindOfLine) {
    load({
        "z A 1 2 ",
        "",
        " z B ",
        "Z C ",
        "zeta D 3 4 ",
        "q E ",
        "1 F ",
        "<<< ",
        "z G ",
        "<<<",
        "z H ",
    });
    // "zeta D" counts as a z line because its first character is z, and the name is the next word.
    // A leading space, a capital Z, q and 1 create nothing. "<<< " with a trailing space does not
    // end the text, so G is still read, while H after the exact "<<<" is not.
    EXPECT_EQ(cellNames(network), (std::vector<std::string>{"G", "D", "A"}));
    EXPECT_EQ(cell("D").row, 3);
    EXPECT_EQ(cell("D").column, 4);
}

TEST_F(ReaderTest, WithoutEndLineEachPassReadsTheWholeText) {
    load({"z A ", "z B ", "c A 5 "});
    EXPECT_EQ(cellNames(network), (std::vector<std::string>{"B", "A"}));
    // The synapse proves that the second pass also ran to the last line, and that the c line
    // belongs to the nearest z line above it.
    ASSERT_NE(cell("B").synapses, nullptr);
    EXPECT_EQ(cell("B").synapses->target, &cell("A"));
}

TEST_F(ReaderTest, CellLinesTakeNamePositionAndOffsets) {
    LoadOptions options;
    options.rowOffset = 5;
    options.columnOffset = 7;
    load({"z A 1 2 ", "z B ", "z C -1 3 ", "z   ABCDEF    4   -9  free text ", "<<<"}, options);
    struct Expected {
        const char* name;
        std::int32_t row;
        std::int32_t column;
    };
    // Offsets are added to given coordinates: 1 + 5 = 6 and 2 + 7 = 9 for A. A coordinate of -1
    // stays -1, each on its own, so C keeps its row but gets column 3 + 7 = 10. Other negative
    // values are shifted as usual: -9 + 7 = -2. Extra spaces between words do not matter.
    const Expected expected[] = {{"A", 6, 9}, {"B", -1, -1}, {"C", -1, 10}, {"ABCD", 9, -2}};
    for (const Expected& e : expected) {
        EXPECT_EQ(cell(e.name).row, e.row) << e.name;
        EXPECT_EQ(cell(e.name).column, e.column) << e.name;
    }
}

TEST_F(ReaderTest, OffsetsWrapAround) {
    LoadOptions options;
    options.rowOffset = 2147483647;
    load({"z A 1 0 "}, options);
    // 1 + 2147483647 wraps to the smallest 32-bit value. It is written as a difference because
    // 2147483648 does not fit an int, so its negation would have a wider type.
    EXPECT_EQ(cell("A").row, -2147483647 - 1);
}

TEST_F(ReaderTest, ParameterLinesSetTheCurrentCellAndVSetsBoth) {
    // The first a line stands before any cell and has no effect; it neither creates a cell nor
    // becomes a default for A.
    load({"a 0.5 ", "z A ", "a 0.92 ", "s 40 ", "r 3 ", "v 0.25 ", "g 0.5 ", "h -0.5 ", "<<<"});
    const TZelle& a = cell("A");
    EXPECT_EQ(a.a, 0.92);
    EXPECT_EQ(a.s, 40.0);
    EXPECT_EQ(a.r, 3);
    EXPECT_EQ(a.v, 0.25);
    EXPECT_EQ(a.vRest, 0.25);
    EXPECT_EQ(a.g, 0.5);
    EXPECT_EQ(a.h, -0.5);
    EXPECT_EQ(network.cellCount(), 1u);
}

TEST_F(ReaderTest, DefaultLinesFillOnlyUnsetValuesOfCellsAbove) {
    load({
        "z A ",
        "a 0.5 ",
        "f ",
        "a 0.9 ",
        "s 40 ",
        "z B ",
        "s 30 ",
        "z C ",
        "f ",
        "s 20 ",
        "r 3 ",
        "v 0.25 ",
        "<<<",
    });
    // "a 0.9" finds A already at 0.5 and leaves it. B and C come after that line, so their a stays
    // unset at -1.
    EXPECT_EQ(cell("A").a, 0.5);
    EXPECT_EQ(cell("A").s, 40.0);
    EXPECT_EQ(cell("B").a, -1.0);
    EXPECT_EQ(cell("B").s, 30.0);
    EXPECT_EQ(cell("C").a, -1.0);
    // The second section's s 20 reaches C alone, as A has 40 from the first section and B has its
    // own 30. r and v were unset in all three cells, so they are filled everywhere.
    EXPECT_EQ(cell("C").s, 20.0);
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_EQ(cell(name).r, 3) << name;
        EXPECT_EQ(cell(name).v, 0.25) << name;
        EXPECT_EQ(cell(name).vRest, 0.25) << name;
    }
}

TEST_F(ReaderTest, AValueOfMinusOneCountsAsUnset) {
    // An explicit -1 cannot be told from a missing value, so the defaults replace it.
    load({"z A ", "s -1 ", "r -1 ", "f ", "s 50.0 ", "r 4 ", "<<<"});
    EXPECT_EQ(cell("A").s, 50.0);
    EXPECT_EQ(cell("A").r, 4);
}

TEST_F(ReaderTest, TheFillStepGivesDefaultsAndLeavesTheRestUnset) {
    load({"z A ", "c A ", "<<<"});
    const TZelle& a = cell("A");
    EXPECT_EQ(a.v, 0.0);
    EXPECT_EQ(a.vRest, 0.0);
    EXPECT_EQ(a.g, 1.0);
    EXPECT_EQ(a.h, 0.0);
    // s, r and a have no built-in default: unless the description gives them, they remain -1 after
    // loading.
    EXPECT_EQ(a.s, -1.0);
    EXPECT_EQ(a.r, -1);
    EXPECT_EQ(a.a, -1.0);
    EXPECT_EQ(a.potential(), 0.0);
    EXPECT_EQ(a.refractoryLeft(), 0);
    const TSynapse& s = *a.synapses;
    EXPECT_EQ(s.w, -1.0);
    EXPECT_EQ(s.w0, -1.0);
    EXPECT_EQ(s.d, -1);
    EXPECT_EQ(s.i, 1.0);
    // m is copied from the weight, and with the weight unset it becomes -1 too.
    EXPECT_EQ(s.m, -1.0);
    EXPECT_EQ(s.l, -1.0);
    EXPECT_EQ(network.countdown(s), 0);
    EXPECT_EQ(network.gaugeLevel(s), 0);
}

TEST_F(ReaderTest, DelayAndWeightLinesFillOnlyUnsetSynapses) {
    load({
        "z A ",
        "c A 16.5 ",
        "c B ",
        "c A -1 -1 ",
        "c B 7 3 ",
        "z B ",
        "c A 55 18 ",
        "d 2 ",
        "c A 99 ",
        "w 12.0   weight ",
        "c B 98 ",
        "<<<",
    });
    // Four c lines under A and one under B. The lines with 99 and 98 follow a d or w line, which
    // ends the current block, so they add nothing.
    EXPECT_EQ(network.synapseCount(), 5u);
    const auto a = synapsesOf(cell("A"));
    ASSERT_EQ(a.size(), 4u);
    // Newest first: "c B 7 3" keeps its values, "c A -1 -1" and "c B" take 12 and 2 from the
    // default lines, and "c A 16.5" takes just the delay.
    const double weights[] = {7.0, 12.0, 12.0, 16.5};
    const std::int32_t delays[] = {3, 2, 2, 2};
    const TZelle* targets[] = {&cell("B"), &cell("A"), &cell("B"), &cell("A")};
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k]->w, weights[k]) << k;
        EXPECT_EQ(a[k]->w0, weights[k]) << k;
        EXPECT_EQ(a[k]->m, weights[k]) << k;
        EXPECT_EQ(a[k]->d, delays[k]) << k;
        EXPECT_EQ(a[k]->target, targets[k]) << k;
    }
    const auto b = synapsesOf(cell("B"));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->w, 55.0);
    EXPECT_EQ(b[0]->d, 18);
}

TEST_F(ReaderTest, SynapseParameterLinesAndTheirDefaults) {
    load({
        "z A ",
        "c A 10 ",
        "i 0.5 ",
        "m 20 ",
        "l 2 ",
        "c A 11 ",
        "z B ",
        "i 0.7 ",
        "c A 12 ",
        "f ",
        "i 0.9 ",
        "m 30 ",
        "c A 99 ",
        "l 3 ",
        "<<<",
    });
    EXPECT_EQ(network.synapseCount(), 3u);
    const auto a = synapsesOf(cell("A"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]->w, 11.0);
    // The 0.7 under B comes before B has a synapse and is dropped. It must not reach A's last
    // synapse, which gets 0.9 from the f section instead.
    EXPECT_EQ(a[0]->i, 0.9);
    EXPECT_EQ(a[0]->m, 30.0);
    EXPECT_EQ(a[0]->l, 3.0);
    // i, m and l lines set the synapse of the c line above them, and the later defaults leave
    // those values alone.
    EXPECT_EQ(a[1]->i, 0.5);
    EXPECT_EQ(a[1]->m, 20.0);
    EXPECT_EQ(a[1]->l, 2.0);
    const auto b = synapsesOf(cell("B"));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->i, 0.9);
    EXPECT_EQ(b[0]->m, 30.0);
}

TEST_F(ReaderTest, SynapsesMayNameLaterCells) {
    load({"z A ", "c B 5 1 ", "z B ", "<<<"});
    EXPECT_TRUE(reports.empty());
    // Works because all cells exist before the second pass looks up any target.
    EXPECT_EQ(cell("A").synapses->target, &cell("B"));
}

TEST_F(ReaderTest, LinesWithoutACurrentCellAreSkipped) {
    // Three ways to have no current cell: no z line yet, a z word longer than the stored name so
    // that the lookup fails, and a d line that closed A's block.
    load({"c A 5 ", "z QUVWXYZ ", "c A 5 ", "z A ", "d 2 ", "c A 5 ", "i 0.5 ", "<<<"});
    EXPECT_EQ(network.synapseCount(), 0u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ReaderTest, StoredNamesHoldFourCharacters) {
    // The block of a cell whose z word is longer than 4 characters finds no cell in pass 2.
    const bool missing = load({
        "z ABCDEFG ",
        "c A 4 ",
        "z A ",
        "c ABCD 1 ",
        "c ABCDEFG 2 ",
        "<<<",
    });
    EXPECT_EQ(cellNames(network), (std::vector<std::string>{"A", "ABCD"}));
    EXPECT_EQ(cell("ABCD").synapses, nullptr);
    const auto a = synapsesOf(cell("A"));
    ASSERT_EQ(a.size(), 2u);
    // Lookup uses the full word, so ABCDEFG does not match the stored ABCD, while the c line that
    // names ABCD does.
    EXPECT_EQ(a[0]->target, nullptr);
    EXPECT_EQ(a[1]->target, &cell("ABCD"));
    EXPECT_TRUE(missing);
    EXPECT_EQ(reports, (Lines{"c ABCDEFG 2 "}));
}

// Pass 2 finds a block's cell by name, so with a name given twice every block of that name
// goes to the cell of its later z line, the earlier block too; other blocks keep their cells.
TEST_F(ReaderTest, BlocksOfARepeatedNameGoToItsNewestCell) {
    load({"z A ", "c B 1 1 ", "z B ", "c A 3 3 ", "z A ", "c B 2 2 ", "z C ", "c C 4 4 ", "<<<"});
    EXPECT_EQ(cellNames(network), (std::vector<std::string>{"C", "A", "B", "A"}));
    // The list is C, second A, B, first A, so the newest A is one step from the head and the
    // oldest is at the end.
    const TZelle& newest = *network.cells->next;
    const TZelle& oldest = *network.cells->next->next->next;
    EXPECT_EQ(oldest.synapses, nullptr);
    const auto a = synapsesOf(newest);
    ASSERT_EQ(a.size(), 2u);
    // Both blocks feed the same cell, and the later block's synapse stands in front.
    EXPECT_EQ(a[0]->w, 2.0);
    EXPECT_EQ(a[1]->w, 1.0);
    // Targets are looked up by the same rule, so B's synapse also points to the newer A.
    EXPECT_EQ(synapsesOf(cell("B")).at(0)->target, &newest);
    EXPECT_EQ(synapsesOf(cell("C")).at(0)->target, &cell("C"));
}

TEST_F(ReaderTest, AMissingTargetIsReportedAndTheSynapseKept) {
    const bool missing = load({"z A ", "c Q    5 2   free ", "c A 1 ", "d 3 ", "<<<"});
    EXPECT_TRUE(missing);
    // The report is the whole line as read, with its inner and trailing spaces.
    EXPECT_EQ(reports, (Lines{"c Q    5 2   free "}));
    const auto a = synapsesOf(cell("A"));
    ASSERT_EQ(a.size(), 2u);
    // The synapse keeps its place and values with a null target, so code that walks the list must
    // expect null.
    EXPECT_EQ(a[1]->target, nullptr);
    EXPECT_EQ(a[1]->w, 5.0);
    EXPECT_EQ(a[1]->d, 2);
    EXPECT_EQ(a[1]->m, 5.0);
    EXPECT_EQ(a[0]->d, 3);
}

TEST_F(ReaderTest, LongLinesAreCutTo250Characters) {
    const std::string line = "c Q 5 " + std::string(300, 'x');
    load({"z A ", line});
    // The line has 6 + 300 = 306 characters; the report holds the first 250, which is the head
    // plus 244 x.
    EXPECT_EQ(reports, (Lines{line.substr(0, 250)}));
}

TEST_F(ReaderTest, AKeywordLineIsReadTo99CharactersPastItsFirstSpace) {
    struct Case {
        std::size_t spaces;  // between the letter and "0.5"
        double a;
    };
    // One space is the separator and 99 characters after it are read. With 97 spaces, 96 + 3 = 99
    // characters take in all of "0.5". With 99 spaces, 98 + 1 leave just "0", read as 0.0. With
    // 100 spaces nothing but spaces is left, and a stays unset.
    const Case cases[] = {{97, 0.5}, {99, 0.0}, {100, -1.0}};
    for (const Case& c : cases) {
        load({"z A ", "a" + std::string(c.spaces, ' ') + "0.5"});
        EXPECT_EQ(cell("A").a, c.a) << c.spaces;
    }
}

TEST_F(ReaderTest, AnotherLoadReplacesTheList) {
    load({"z A ", "z B "});
    load({"z C "});
    EXPECT_EQ(cellNames(network), (std::vector<std::string>{"C"}));
    // The old cells must be gone from lookup as well as from the list.
    EXPECT_EQ(network.findCell("A"), nullptr);
}

}  // namespace
}  // namespace zn
