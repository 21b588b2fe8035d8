// Reading description and schedule files: line ends, long lines, bytes kept, and the failures
// that name the file.
#include <gtest/gtest.h>

#include "app/TextLines.h"
#include "platform/OutputFile.h"
#include "support/TemporaryFolder.h"

namespace zn::batch {
namespace {

struct Split {
    std::string bytes;
    std::vector<std::string> lines;
};

// Line ends as a text's bytes hold them, and the lines they give.
const Split splits[] = {
    {"", {}},
    {"z A 1 1 \n", {"z A 1 1 "}},
    {"z A \r\n<<<\r\n", {"z A ", "<<<"}},
    {"z A \n<<<", {"z A ", "<<<"}},
    {"\n\n", {"", ""}},
    {"a\rb\n", {"a\rb"}},
    {"r 4 Refrakt\xE4rzeit \n", {"r 4 Refrakt\xE4rzeit "}},
    {"\r\r\n\r", {"\r", "\r"}},
    // The readers cut long lines themselves.
    {std::string(251, 'x') + "\r\n", {std::string(251, 'x')}},
    // A file is read in pieces of 64 KB: a "\r" that ends one piece.
    {std::string(65535, 'x') + "\r\nz", {std::string(65535, 'x'), "z"}},
    {std::string(65535, 'x') + "\rz\n", {std::string(65535, 'x') + "\rz"}},
    {std::string(65535, 'x') + "\r", {std::string(65535, 'x') + "\r"}},
    {std::string(65534, 'x') + "\r\r\n\r", {std::string(65534, 'x') + "\r", "\r"}},
};

class SplitLines : public ::testing::TestWithParam<Split> {};

std::vector<std::string> linesOf(const Text& text) {
    return std::vector<std::string>(text.begin(), text.end());
}

TEST_P(SplitLines, AsTheReaderExpects) {
    EXPECT_EQ(linesOf(textOfBytes(GetParam().bytes)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitLines, ::testing::ValuesIn(splits));

// A file gives the lines its bytes give.
class ReadSplitLines : public test::InTemporaryFolder,
                       public ::testing::WithParamInterface<Split> {};

TEST_P(ReadSplitLines, AsTheReaderExpects) {
    test::writeBytes("net.txt", GetParam().bytes);
    EXPECT_EQ(linesOf(readText("net.txt")), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadSplitLines, ::testing::ValuesIn(splits));

class ReadLines : public test::InTemporaryFolder {};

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
