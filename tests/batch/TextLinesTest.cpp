// Reading description and schedule files: line ends, the cut to 250 characters, bytes kept,
// and the failure that names the file.
#include <gtest/gtest.h>

#include "BatchFixture.h"
#include "app/TextLines.h"
#include "platform/OutputFile.h"

namespace zn::batch {
namespace {

struct Split {
    std::string bytes;
    std::vector<std::string> lines;
};

class SplitLines : public ::testing::TestWithParam<Split> {};

TEST_P(SplitLines, AsTheReaderExpects) {
    EXPECT_EQ(splitLines(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLines,
    ::testing::Values(Split{"", {}}, Split{"z A 1 1 \n", {"z A 1 1 "}},
                      Split{"z A \r\n<<<\r\n", {"z A ", "<<<"}},
                      Split{"z A \n<<<", {"z A ", "<<<"}}, Split{"\n\n", {"", ""}},
                      Split{"a\rb\n", {"a\rb"}},
                      Split{"r 4 Refrakt\xE4rzeit \n", {"r 4 Refrakt\xE4rzeit "}},
                      Split{std::string(251, 'x') + "\r\n", {std::string(250, 'x')}},
                      Split{std::string(250, 'y') + "\n", {std::string(250, 'y')}}));

class ReadLines : public test::BatchTest {};

TEST_F(ReadLines, ReadsAFile) {
    test::writeBytes("net.txt", "z A \r\n c \n<<<");
    EXPECT_EQ(readLines("net.txt"), (std::vector<std::string>{"z A ", " c ", "<<<"}));
}

TEST_F(ReadLines, AMissingFileIsNamed) {
    try {
        readLines("nowhere.txt");
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.file(), "nowhere.txt");
        EXPECT_EQ(error.reason(), "No such file or directory");
    }
}

TEST_F(ReadLines, AFolderIsNoFile) {
    EXPECT_THROW(readLines("."), IoError);
}

}  // namespace
}  // namespace zn::batch
