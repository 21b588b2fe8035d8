// The state dump of the built-in network and of small hand-built ones: the lines, their order,
// the positions, the replacement of an old file and the failures that leave it intact.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "output/OutputFixtures.h"
#include "output/StateDump.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"
#include "sim/SimulationHooks.h"

namespace zn {
namespace {

using test::readBytes;

// The lines of a dump, each checked to end with CR LF (the last one included).
std::vector<std::string> dumpLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // An EXPECT rather than an ASSERT, because the ASSERT macros return without a value and
        // cannot stand in a function that returns one. The loop is left by hand below instead, so
        // a last line without its ending is reported and dropped from the result.
        EXPECT_NE(end, std::string::npos) << "line without CR LF at byte " << start;
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // Steps over both bytes of the ending. After the last CR LF start equals text.size(), so
        // no extra empty entry is added, while two endings in a row give the empty line between
        // them.
        start = end + 2;
    }
    return lines;
}

// Finds a line that matches as a whole and returns lines.size() when there is none. Callers must
// compare the result with the size before they use it as an index.
std::size_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k] == line) {
            return k;
        }
    }
    return lines.size();
}

// Runs on the built-in network, inside the temporary folder of the base class. The base SetUp
// comes first, and dumpAndRead relies on the default file name of writeStateDump being
// "zustand.txt".
class StateDump : public test::InTempFolder {
  protected:
    void SetUp() override {
        InTempFolder::SetUp();
        simulation.initialise();
        simulation.settings.speed = -1;
    }
    std::vector<std::string> dumpAndRead() {
        writeStateDump(simulation);
        return dumpLines(readBytes("zustand.txt"));
    }

    // Must stay declared before the simulation: members are built in the order of their
    // declaration, and the simulation is constructed from the hooks.
    SimulationHooks hooks;
    Simulation simulation{hooks};
};

TEST_F(StateDump, BeginsWithTheHeaderAndTheBlockOfTheNewestCell) {
    const std::vector<std::string> expected = {
        "**** Zustand im Zeittakt 0 ****",
        "",
        "z IN 33 50",
        "v 0.0000",
        "a 0.9850",
        "r 4",
        "s 50.00",
        "g 1.0000",
        "h 0.0000",
        "c NN 55.00 2",
        "m 55.00",
        "l -1.00",
        "i 1.0000",
        "c SN 49.00 2",
        "m 49.00",
        "l -1.00",
        "i 1.0000",
        "",
        "z iN",
    };
    const std::vector<std::string> lines = dumpAndRead();
    ASSERT_GT(lines.size(), expected.size());
    for (std::size_t k = 0; k + 1 < expected.size(); ++k) {
        EXPECT_EQ(lines[k], expected[k]) << "line " << k;
    }
    // rfind with position 0 can match only at the start of the line, so a result of 0 means
    // "begins with". The blank after the name keeps a longer name from matching.
    EXPECT_EQ(lines[expected.size() - 1].rfind("z iN ", 0), 0u) << lines[expected.size() - 1];
}

TEST_F(StateDump, EndsWithTheOldestCellAndTheClosingLines) {
    const std::vector<std::string> lines = dumpAndRead();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "**** Ende ****");
    // "AA" has no grid position, is the last block and holds its synapse back to itself.
    const std::size_t aa = indexOf(lines, "z AA -1 -1");
    ASSERT_LT(aa, lines.size());
    EXPECT_EQ(lines[aa - 1], "");
    // The copy starts after the z line of AA itself, so that a z line found in it belongs to a
    // later block, and a c line found in it belongs to AA.
    const std::vector<std::string> rest(lines.begin() + static_cast<std::ptrdiff_t>(aa) + 1,
                                        lines.end());
    EXPECT_LT(indexOf(rest, "c AA 55.00 18"), rest.size());
    for (const std::string& line : rest) {
        EXPECT_NE(line.rfind("z ", 0), 0u) << "a block after that of AA: " << line;
    }
}

TEST_F(StateDump, HasOneBlockPerCellAndFourLinesPerSynapse) {
    const std::vector<std::string> lines = dumpAndRead();
    std::size_t zLines = 0;
    std::size_t cLines = 0;
    for (const std::string& line : lines) {
        zLines += line.rfind("z ", 0) == 0 ? 1 : 0;
        cLines += line.rfind("c ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(zLines, 73u);
    EXPECT_EQ(cLines, 135u);
    // One header line; for each of the 73 cells a blank line and the lines z, v, a, r, s, g and h;
    // for each of the 135 synapses c, m, l and i; then a blank line and the closing line. That is
    // 1 + 584 + 540 + 2 = 1127.
    EXPECT_EQ(lines.size(), 1 + 73 * 8 + 135 * 4 + 2);
}

TEST_F(StateDump, CellWithoutSynapsesEndsWithItsHLine) {
    const TZelle* lonely = nullptr;
    // Walks the linked list of cells and takes the first without synapses, so the test names no
    // particular cell of the network.
    for (const TZelle* cell = simulation.network.cells; cell != nullptr; cell = cell->next) {
        if (cell->synapses == nullptr) {
            lonely = cell;
            break;
        }
    }
    ASSERT_NE(lonely, nullptr) << "the built-in network has a cell without synapses";
    const std::vector<std::string> lines = dumpAndRead();
    std::size_t z = 0;
    while (z < lines.size() && lines[z].rfind("z " + lonely->name() + " ", 0) != 0) {
        ++z;
    }
    // Also catches a block that was not found, since z then equals lines.size(). The seven lines
    // from z to h are z + 0 to z + 6, and z + 7 is the blank line after the block.
    ASSERT_LT(z + 7, lines.size());
    EXPECT_EQ(lines[z + 6].rfind("h ", 0), 0u);
    EXPECT_EQ(lines[z + 7], "");
}

TEST_F(StateDump, SecondRunLeavesOnlyTheSecondDump) {
    writeStateDump(simulation);
    simulation.singleCycle();
    simulation.singleCycle();
    const std::vector<std::string> lines = dumpAndRead();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "**** Zustand im Zeittakt 2 ****");
    // The same count as for a single dump. Had the second run appended to the file, there would be
    // twice as many lines and the header of cycle 0 would still stand in front.
    EXPECT_EQ(lines.size(), 1 + 73 * 8 + 135 * 4 + 2);
}

// Every field the cycles change, and the counters, before and after a dump.
std::string snapshot(const Simulation& simulation) {
    std::ostringstream out;
    // 17 significant digits tell any two different doubles apart, so even a change in the last bit
    // shows up in the text.
    out.precision(17);
    out << simulation.cycle << simulation.stopFlag << simulation.scheduleDone << simulation.netError
        << simulation.counterMoved << simulation.counterY << simulation.schedule.scheduleIndex
        << simulation.schedule.nextCycle << simulation.schedule.nextName
        << simulation.schedule.scheduleLine << '\n';
    for (const TZelle* cell = simulation.network.cells; cell != nullptr; cell = cell->next) {
        out << cell->name() << cell->potential() << ' ' << cell->refractoryLeft() << ' ' << cell->v
            << ' ' << cell->gaugeLevel << '\n';
        for (const TSynapse* s = cell->synapses; s != nullptr; s = s->next) {
            out << s->w << ' ' << simulation.network.countdown(*s) << ' '
                << simulation.network.gaugeLevel(*s) << '\n';
        }
    }
    return out.str();
}

TEST_F(StateDump, ChangesNoSimulationState) {
    // Lets the simulation run on first, so that the comparison is not made on the starting state
    // alone.
    for (int k = 0; k < 30; ++k) {
        simulation.singleCycle();
    }
    const std::string before = snapshot(simulation);
    writeStateDump(simulation);
    EXPECT_EQ(snapshot(simulation), before);
}

// A small network built by hand: positions read back through the offsets, a synapse whose
// target is missing, the current v and w rather than their starting values.
class HandBuiltDump : public test::InTempFolder {
  protected:
    void SetUp() override {
        InTempFolder::SetUp();
        simulation.network.clear();
    }
    // Adds a cell with fixed values. v and vRest differ on purpose of the check: a dump that wrote
    // the resting value would show 9.0000 instead of 0.2500.
    TZelle& cell(const std::string& name, std::int32_t row, std::int32_t column) {
        TZelle& c = simulation.network.addCell(name);
        c.row = row;
        c.column = column;
        c.s = 12.5;
        c.r = 3;
        c.a = 0.5;
        c.v = 0.25;
        c.vRest = 9.0;
        c.g = 1.0;
        c.h = -0.125;
        return c;
    }

    SimulationHooks hooks;
    Simulation simulation{hooks};
};

TEST_F(HandBuiltDump, WritesPositionsAsTheDescriptionGaveThem) {
    // The dump takes the offsets off the stored position again: "pos" is stored as 12, 3 and
    // written as 12 - 5 = 7 and 3 - (-2) = 5.
    simulation.settings.rowOffset = 5;
    simulation.settings.columnOffset = -2;
    cell("off", -1, 7);
    // The row gives -2147483647 - 5, which wraps by 2^32 to 2147483644. The column gives
    // 2147483646 + 2, one past the largest int, which wraps to -2147483648.
    cell("wrap", INT_MIN + 1, INT_MAX - 1);
    cell("pos", 12, 3);
    writeStateDump(simulation);
    const std::vector<std::string> lines = dumpLines(readBytes("zustand.txt"));
    EXPECT_LT(indexOf(lines, "z pos 7 5"), lines.size());
    // The stored row went past the 32-bit range when the offset was added; it wraps back.
    EXPECT_LT(indexOf(lines, "z wrap 2147483644 -2147483648"), lines.size());
    // Off the grid: both values as stored, the offsets not taken off.
    EXPECT_LT(indexOf(lines, "z off -1 7"), lines.size());
}

TEST_F(HandBuiltDump, WritesCurrentValuesAndAnEmptyNameForAMissingTarget) {
    TZelle& only = cell("X", 1, 2);
    TSynapse& lost = simulation.network.addSynapse(only);
    // Without a target the name in the c line is empty, which leaves two blanks after the c. The
    // weight written is w, 7.00, and not w0, 3.00.
    lost.target = nullptr;
    lost.w = 7.0;
    lost.w0 = 3.0;
    lost.d = -1;
    lost.m = 3.0;
    lost.l = 0.5;
    // Rounded to four decimals this is written as 1.0000, not cut off to 0.9999.
    lost.i = 0.99995;
    simulation.cycle = -7;
    writeStateDump(simulation);
    const std::vector<std::string> expected = {
        "**** Zustand im Zeittakt -7 ****",
        "",
        "z X 1 2",
        "v 0.2500",
        "a 0.5000",
        "r 3",
        "s 12.50",
        "g 1.0000",
        "h -0.1250",
        "c  7.00 -1",
        "m 3.00",
        "l 0.50",
        "i 1.0000",
        "",
        "**** Ende ****",
    };
    EXPECT_EQ(dumpLines(readBytes("zustand.txt")), expected);
}

TEST_F(HandBuiltDump, EmptyNetworkGivesHeaderAndClosingOnly) {
    writeStateDump(simulation, "other.txt");
    // The blank line before the closing line is written even when no cell block precedes it.
    EXPECT_EQ(readBytes("other.txt"), "**** Zustand im Zeittakt 0 ****\r\n\r\n**** Ende ****\r\n");
}

TEST_F(StateDump, MissingFolderThrowsNamingTheFileAndKeepsNothing) {
    try {
        writeStateDump(simulation, "no-such-folder/zustand.txt");
        // FAIL returns from the test, so it is reached only if nothing was thrown. An exception of
        // another type is not caught here and fails the test as well.
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.file(), "no-such-folder/zustand.txt");
        EXPECT_FALSE(error.reason().empty());
    }
}

TEST_F(StateDump, FullDiskThrowsAndLeavesThePreviousFile) {
    const std::string folder = fullFolderWith({{"zustand.txt", "old dump\r\n"}});
    if (folder.empty()) {
        GTEST_SKIP() << "no tmpfs can be mounted here to stand for a full disk";
    }
    const std::string path = folder + "/zustand.txt";
    try {
        writeStateDump(simulation, path);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.file(), path);
        EXPECT_FALSE(error.reason().empty());
    }
    // Compared byte for byte: opening the old file for overwriting before the new dump was
    // complete would have left it empty or cut short.
    EXPECT_EQ(readBytes(path), "old dump\r\n");
}

}  // namespace
}  // namespace zn
