// Checked output files: what they write, how they fail and what a failure leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/OutputFile.h"
#include "platform/ScratchFolder.h"

namespace zn {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ScratchFolder {
  protected:
};

TEST_F(OutputFileTest, WritesBytesAsGiven) {
    for (auto mode : {OutputFile::Mode::Truncate, OutputFile::Mode::Replace}) {
        const std::string name = path("zustand.txt");
        put(name, "an older and much longer content than the new one\r\n");
        OutputFile out(name, mode);
        out.write("Zelle AA\r\n");
        out.write(std::string("\xF6\0x", 3));
        out.close();
        EXPECT_FALSE(out.isOpen());
        EXPECT_EQ(contents(name), std::string("Zelle AA\r\n\xF6\0x", 13));
        EXPECT_EQ(entries(), 1);
    }
}

TEST_F(OutputFileTest, LargeOutputPassesTheBufferIntact) {
    const std::string name = path("bild.pcl");
    std::string expected;
    {
        OutputFile out(name, OutputFile::Mode::Truncate);
        for (int i = 0; i < 20000; ++i) {
            const std::string piece = std::to_string(i) + ",";
            out.write(piece);
            expected += piece;
        }
        out.write(std::string(200000, 'x'));
        expected += std::string(200000, 'x');
        out.close();
    }
    EXPECT_EQ(contents(name), expected);
}

TEST_F(OutputFileTest, DestroyingATruncatingFileKeepsWhatWasWritten) {
    const std::string name = path("logfile.txt");
    {
        OutputFile out(name, OutputFile::Mode::Truncate);
        out.write("Zyklus 1\r\n");
    }
    EXPECT_EQ(contents(name), "Zyklus 1\r\n");
}

TEST_F(OutputFileTest, MissingFolderFailsAtOpenWithNameAndReason) {
    for (auto mode : {OutputFile::Mode::Truncate, OutputFile::Mode::Replace}) {
        const std::string name = path("no-such-folder/zustand.txt");
        try {
            OutputFile out(name, mode);
            FAIL() << "opened a file in a missing folder";
        } catch (const IoError& e) {
            EXPECT_EQ(e.file(), name);
            EXPECT_EQ(e.reason(), std::strerror(ENOENT));
            EXPECT_EQ(std::string(e.what()), name + ": " + std::strerror(ENOENT));
        }
    }
    EXPECT_EQ(entries(), 0);
}

TEST_F(OutputFileTest, FullDeviceFailsAtWriteOrClose) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    OutputFile out("/dev/full", OutputFile::Mode::Truncate);
    try {
        out.write("Zelle AA\r\n");
        out.close();
        FAIL() << "a full device took the bytes";
    } catch (const IoError& e) {
        EXPECT_EQ(e.file(), "/dev/full");
        EXPECT_EQ(e.reason(), std::strerror(ENOSPC));
    }
    EXPECT_FALSE(out.isOpen());
    EXPECT_THROW(out.write("x"), IoError);
}

TEST_F(OutputFileTest, FullDeviceFailsAtTheFlushOfALargeWrite) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    OutputFile out("/dev/full", OutputFile::Mode::Truncate);
    EXPECT_THROW(out.write(std::string(70 * 1024, 'x')), IoError);
}

TEST_F(OutputFileTest, ReplaceShowsTheNewFileOnlyAfterClose) {
    const std::string name = path("bild.pcl");
    put(name, "old");
    OutputFile out(name, OutputFile::Mode::Replace);
    out.write(std::string(100 * 1024, 'n'));
    EXPECT_EQ(contents(name), "old");
    out.close();
    EXPECT_EQ(contents(name), std::string(100 * 1024, 'n'));
    EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, AbandonedReplaceLeavesTheOldFileAndNoTemporary) {
    const std::string name = path("bild.pcl");
    put(name, "old");
    {
        OutputFile out(name, OutputFile::Mode::Replace);
        out.write("new");
        EXPECT_EQ(entries(), 2);  // the temporary beside the target
    }
    EXPECT_EQ(contents(name), "old");
    EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, TwoReplacementsOfOneFileKeepApart) {
    const std::string name = path("zustand.txt");
    OutputFile first(name, OutputFile::Mode::Replace);
    OutputFile second(name, OutputFile::Mode::Replace);
    first.write("first");
    second.write("second");
    first.close();
    EXPECT_EQ(contents(name), "first");
    second.close();
    EXPECT_EQ(contents(name), "second");
    EXPECT_EQ(entries(), 1);
}

// A folder of the target's name cannot be replaced by a file: the rename fails.
TEST_F(OutputFileTest, AFolderIsRefusedByName) {
    const std::string name = path("zustand.txt");
    fs::create_directory(name);
    try {
        OutputFile out(name, OutputFile::Mode::Replace);
        FAIL() << "opened a folder";
    } catch (const IoError& e) {
        EXPECT_EQ(e.file(), name);
        EXPECT_EQ(e.reason(), "is a directory");
    }
    EXPECT_TRUE(fs::is_directory(name));
    EXPECT_EQ(entries(), 1);
}

TEST_F(OutputFileTest, ClosingTwiceFails) {
    OutputFile out(path("a.txt"), OutputFile::Mode::Truncate);
    out.close();
    EXPECT_THROW(out.close(), IoError);
}

}  // namespace
}  // namespace zn
