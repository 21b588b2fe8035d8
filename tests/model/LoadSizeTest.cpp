// The count of cell and synapse lines that bounds what a description may take: every line told
// by its first byte, however the text is cut into pieces, up to the end line "<<<".
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "model/LoadSize.h"
#include "support/CaseNames.h"

namespace zn {
namespace {

struct Counted {
    const char* name;
    std::string text;
    std::uint64_t cells;
    std::uint64_t synapses;
    friend void PrintTo(const Counted& c, std::ostream* os) { *os << c.name; }
};

class DescriptionSizes : public ::testing::TestWithParam<Counted> {};

TEST_P(DescriptionSizes, CountTheLinesThatMakeCellsAndSynapsesInPiecesOfAnySize) {
    const std::string& text = GetParam().text;
    for (std::size_t piece = 1; piece <= text.size() + 1; ++piece) {
        DescriptionSize size;
        for (std::size_t at = 0; at < text.size(); at += piece)
            size.add(std::string_view(text).substr(at, piece));
        EXPECT_EQ(size.size().cells, GetParam().cells) << "pieces of " << piece;
        EXPECT_EQ(size.size().synapses, GetParam().synapses) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DescriptionSizes,
    ::testing::Values(Counted{"CellsAndSynapses", "z A 1 1\nc B 30 2\nc C 1 1\nz B\ns 50\n", 2, 2},
                      Counted{"OnlyTheFirstByteCounts", "zelle A\n z B\nZ C\ncc\n c D\n", 1, 1},
                      Counted{"NothingAfterTheEndLine", "z A\n<<<\nz B\nc A 1 1\n", 1, 0},
                      Counted{"AnEndLineMustBeExact", "<<< \n<<\nz A\n<<<<\nz B\n", 2, 0},
                      Counted{"EmptyLinesAndAnUnendedLast", "\n\nz A\n\nz B", 1, 0}),
    test::CaseName());

TEST(LoadedNetworkSize, IsItsCellsAndSynapsesAtTheirCost) {
    const NetworkSize size{3, 5};
    EXPECT_EQ(size.loadedBytes(), 3 * loadedCellBytes + 5 * loadedSynapseBytes);
    EXPECT_GE(loadedCellBytes, sizeof(TZelle));
    EXPECT_GE(loadedSynapseBytes, sizeof(TSynapse));
}

}  // namespace
}  // namespace zn
