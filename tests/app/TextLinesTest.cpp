// Reading description and schedule files: line ends, long lines, bytes kept, and the failures
// that name the file.
#include <gtest/gtest.h>

#include <ostream>

#include "app/TextLines.h"
#include "platform/OutputFile.h"
#include "support/CaseNames.h"
#include "support/FileBytes.h"
#include "support/WorkFolder.h"

namespace zn::batch {
namespace {

struct Split {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    friend void PrintTo(const Split& s, std::ostream* os) { *os << s.name; }
};

// Line ends as a text's bytes hold them, and the lines they give.
const Split splits[] = {
    {"Empty", "", {}},
    {"OneLine", "z A 1 1 \n", {"z A 1 1 "}},
    {"CarriageReturnsAndLineFeeds", "z A \r\n<<<\r\n", {"z A ", "<<<"}},
    {"LastLineWithoutALineEnd", "z A \n<<<", {"z A ", "<<<"}},
    {"EmptyLines", "\n\n", {"", ""}},
    {"CarriageReturnInALine", "a\rb\n", {"a\rb"}},
    {"Windows1252Bytes", "r 4 Refrakt\xE4rzeit \n", {"r 4 Refrakt\xE4rzeit "}},
    {"CarriageReturnsBesideALineEnd", "\r\r\n\r", {"\r", "\r"}},
    // The readers cut long lines themselves.
    {"LongLine", std::string(251, 'x') + "\r\n", {std::string(251, 'x')}},
    // A file is read in pieces of 64 KB: a "\r" that ends one piece.
    {"LineEndAcrossPieces", std::string(65535, 'x') + "\r\nz", {std::string(65535, 'x'), "z"}},
    {"CarriageReturnEndsAPiece",
     std::string(65535, 'x') + "\rz\n",
     {std::string(65535, 'x') + "\rz"}},
    {"CarriageReturnEndsTheText", std::string(65535, 'x') + "\r", {std::string(65535, 'x') + "\r"}},
    {"CarriageReturnsAroundAPieceEnd",
     std::string(65534, 'x') + "\r\r\n\r",
     {std::string(65534, 'x') + "\r", "\r"}},
};

class SplitLines : public ::testing::TestWithParam<Split> {};

std::vector<std::string> linesOf(const Text& text) {
    return std::vector<std::string>(text.begin(), text.end());
}

TEST_P(SplitLines, AsTheReaderExpects) {
    EXPECT_EQ(linesOf(textOfBytes(GetParam().bytes)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitLines, ::testing::ValuesIn(splits), test::CaseName());

// A file gives the lines its bytes give.
class ReadSplitLines : public ::testing::TestWithParam<Split> {
  protected:
    test::WorkFolder folder_{"app"};
};

TEST_P(ReadSplitLines, AsTheReaderExpects) {
    test::writeBytes("net.txt", GetParam().bytes);
    EXPECT_EQ(linesOf(readText("net.txt")), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadSplitLines, ::testing::ValuesIn(splits), test::CaseName());

class ReadLines : public ::testing::Test {
  protected:
    test::WorkFolder folder_{"app"};
};

TEST_F(ReadLines, ReadsAFile) {
    test::writeBytes("net.txt", "z A \r\n c \n<<<");
    EXPECT_EQ(linesOf(readText("net.txt")), (std::vector<std::string>{"z A ", " c ", "<<<"}));
}

TEST_F(ReadLines, AMissingFileIsNamed) {
    try {
        readText("nowhere.txt");
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.file(), "nowhere.txt");
        EXPECT_EQ(error.reason(), "No such file or directory");
    }
}

TEST_F(ReadLines, AFolderIsNoFile) {
    EXPECT_THROW(readText("."), IoError);
}

}  // namespace
}  // namespace zn::batch
