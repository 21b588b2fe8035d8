// Reading description and schedule files: line ends, long lines, bytes kept, and the failures
// that name the file.
#include <gtest/gtest.h>

#include "BatchFixture.h"
#include "app/TextLines.h"
#include "platform/OutputFile.h"

namespace zn::batch {
namespace {

// Checks how bytes are cut into lines and that a failed read names its file. The table hands raw
// bytes to textOfBytes and compares the complete list of lines; the later tests take the longer
// way through readText and the file system. Both turn the resulting Text into plain strings with
// linesOf, so GoogleTest can compare and print them.
struct Split {
    std::string bytes;
    std::vector<std::string> lines;
};

class SplitLines : public ::testing::TestWithParam<Split> {};

std::vector<std::string> linesOf(const Text& text) {
    return std::vector<std::string>(text.begin(), text.end());
}

TEST_P(SplitLines, AsTheReaderExpects) {
    EXPECT_EQ(linesOf(textOfBytes(GetParam().bytes)), GetParam().lines);
}

// Only one \r directly before \n goes with the line end: \r\r\n\r gives two lines that each still
// hold a \r. A closing \n opens no further line, so \n\n gives two empty lines, not three.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLines,
    ::testing::Values(Split{"", {}}, Split{"z A 1 1 \n", {"z A 1 1 "}},
                      Split{"z A \r\n<<<\r\n", {"z A ", "<<<"}},
                      Split{"z A \n<<<", {"z A ", "<<<"}}, Split{"\n\n", {"", ""}},
                      Split{"a\rb\n", {"a\rb"}},
                      Split{"r 4 Refrakt\xE4rzeit \n", {"r 4 Refrakt\xE4rzeit "}},
                      Split{"\r\r\n\r", {"\r", "\r"}},
                      // The readers cut long lines themselves.
                      Split{std::string(251, 'x') + "\r\n", {std::string(251, 'x')}}));

class ReadLines : public test::BatchTest {};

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
