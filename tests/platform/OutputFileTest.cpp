// Checked output files: what they write, how they fail and what a failure leaves behind; and the
// sets of them that one run replaces together.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/Interrupt.h"
#include "platform/OutputFile.h"
#include "platform/OutputSet.h"
#include "platform/ScratchFolder.h"

namespace zn {
namespace {

namespace fs = std::filesystem;

// These tests run checked output files and sets of them against a real scratch folder, and judge
// them by what is left there. A test puts old content at a name, writes through an OutputFile or
// OutputSet, then compares the content and the number of entries, where one entry too many would
// be a forgotten temporary. Failures must arrive as an IoError that carries the file's name and
// the reason. The tests of a set hand over their text first and have it written by finish(), so
// they can look at the folder before, during and after the replacements. The last one does so from
// a second process.
class OutputFileTest : public ScratchFolder {
  protected:
};

TEST_F(OutputFileTest, WritesBytesAsGiven) {
    for (auto mode : {OutputFile::Mode::Truncate, OutputFile::Mode::Replace}) {
        const std::string name = path("zustand.txt");
        // The old content is longer than the new, so a tail of it would show if the file were
        // overwritten without being cut.
        put(name, "an older and much longer content than the new one\r\n");
        OutputFile out(name, mode);
        out.write("Zelle AA\r\n");
        // The length is given because the bytes F6, 00, 'x' hold a NUL, at which a plain literal
        // would end. With the 10 bytes before them they make the 13 compared below.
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
        // The small pieces add up to 108890 bytes (88890 digits and 20000 commas), so buffer
        // borders fall in the middle of pieces; the one large write follows while the buffer may
        // be partly filled.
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
            // The constructor itself has to throw, in both modes: nothing has been written yet
            // when the missing folder is reported.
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
    // Ten bytes may stay in the buffer until close(), so either call may be the one that throws;
    // the test accepts both.
    try {
        out.write("Zelle AA\r\n");
        out.close();
        FAIL() << "a full device took the bytes";
    } catch (const IoError& e) {
        EXPECT_EQ(e.file(), "/dev/full");
        EXPECT_EQ(e.reason(), std::strerror(ENOSPC));
    }
    // A failure also closes the file, and a later write throws instead of losing its bytes
    // silently.
    EXPECT_FALSE(out.isOpen());
    EXPECT_THROW(out.write("x"), IoError);
}

TEST_F(OutputFileTest, FullDeviceFailsAtTheFlushOfALargeWrite) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    OutputFile out("/dev/full", OutputFile::Mode::Truncate);
    // No close() follows, so the error has to come out of write() itself.
    EXPECT_THROW(out.write(std::string(70 * 1024, 'x')), IoError);
}

TEST_F(OutputFileTest, ReplaceShowsTheNewFileOnlyAfterClose) {
    const std::string name = path("bild.pcl");
    put(name, "old");
    OutputFile out(name, OutputFile::Mode::Replace);
    // This is more than the 70 KB that force a flush in the test before, so bytes have left the
    // buffer while the target must still read "old".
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
    // Both are open at once in one process, so their temporaries need different names. The target
    // then holds what was closed last.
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
        // The constructor already refuses the folder, before any temporary is made beside it.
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

TEST_F(OutputFileTest, ACompletedFileReplacesItsTargetOnlyWhenCommitted) {
    const std::string name = path("spikes.csv");
    put(name, "old");
    OutputFile out(name, OutputFile::Mode::Replace);
    out.write("new");
    // complete() and commit() are the two halves of close(): after the first the new content
    // stands finished in the temporary, hence two entries, and the second puts it in the target's
    // place.
    out.complete();
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(contents(name), "old");
    EXPECT_EQ(entries(), 2);
    out.commit();
    EXPECT_EQ(contents(name), "new");
    EXPECT_EQ(out.replacedFolder(), dir_.string() + "/");
    EXPECT_EQ(entries(), 1);
}

// The files of one run: a set that writes what it was given at its end and replaces all or none.
class OutputSetTest : public ScratchFolder {
  protected:
    // Opens `name` in the set with `text` to be written at the end.
    static void give(OutputSet& set, const std::string& name, const std::string& text) {
        // The text is captured by copy because the function runs only in finish(), when the
        // caller's temporary string is gone.
        set.atEnd(set.open(name), [text](OutputFile& file) { file.write(text); });
    }
    static std::string failureOf(OutputSet& set) {
        try {
            set.finish();
        } catch (const IoError& error) {
            return error.file() + ": " + error.reason();
        }
        return "no failure";
    }
};

TEST_F(OutputSetTest, ReplacesEveryFileAndWritesInPlaceWhatCannotBeReplaced) {
    put(path("a.csv"), "old a");
    put(path("b.csv"), "old b");
    // A rename would leave b-link.csv with the old content, so a file with a second link has to be
    // written in place.
    fs::create_hard_link(path("b.csv"), dir_ / "b-link.csv");
    {
        OutputSet set;
        give(set, path("a.csv"), "new a");
        give(set, path("b.csv"), "new b");
        give(set, path("c.csv"), "new c");
        EXPECT_EQ(set.outcome(), "no output file was replaced");
        set.finish();
        EXPECT_EQ(set.outcome(), path("a.csv") + " and " + path("c.csv") + " were replaced; " +
                                     path("b.csv") + " was written in place");
    }
    EXPECT_EQ(contents(path("a.csv")), "new a");
    EXPECT_EQ(contents(path("b-link.csv")), "new b");
    EXPECT_EQ(contents(path("c.csv")), "new c");
    EXPECT_EQ(entries(), 4);
}

// The last output fails after the others were written: it is written in place, after they are
// complete and before any is renamed, so none of them is.
TEST_F(OutputSetTest, AFailureBeforeTheRenamesLeavesEveryOldFileAndNoTemporary) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    put(path("s.csv"), "old s");
    put(path("r.png"), "old r");
    fs::create_symlink("/dev/full", dir_ / "full.pdf");
    {
        OutputSet set;
        // The device is given first, yet the old files survive its failure: the order of the calls
        // does not decide when a file is written in place.
        give(set, path("full.pdf"), "a figure");
        give(set, path("s.csv"), "new s");
        give(set, path("r.png"), "new r");
        EXPECT_EQ(failureOf(set), path("full.pdf") + ": " + std::strerror(ENOSPC));
        EXPECT_EQ(set.outcome(), "no output file was replaced");
    }
    EXPECT_EQ(contents(path("s.csv")), "old s");
    EXPECT_EQ(contents(path("r.png")), "old r");
    EXPECT_EQ(entries(), 3);
}

// A folder put where the second file goes makes its rename fail: the message can name what was
// replaced and what was not.
TEST_F(OutputSetTest, AFailedRenameSaysWhichFilesWereReplaced) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        put(path(name), "old");
    {
        OutputSet set;
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            give(set, path(name), "new");
        // The swap comes after the set has opened its files, since opening a folder would be
        // refused. The renames go in the order of opening: a.txt is done, b.txt fails and c.txt is
        // not tried.
        fs::remove(path("b.txt"));
        fs::create_directory(path("b.txt"));
        put(path("b.txt/inside"), "keep");
        EXPECT_EQ(failureOf(set), path("b.txt") + ": " + std::strerror(EISDIR));
        EXPECT_EQ(set.outcome(), path("a.txt") + " was replaced, " + path("b.txt") + " and " +
                                     path("c.txt") + " were not");
    }
    EXPECT_EQ(contents(path("a.txt")), "new");
    EXPECT_EQ(contents(path("b.txt/inside")), "keep");
    EXPECT_EQ(contents(path("c.txt")), "old");
    EXPECT_EQ(entries(), 3);
}

// A signal that comes between two renames waits until all are done: the files are never left
// half replaced, and the signal is noted once they are. The test watches a child's set and
// interrupts it as soon as the first file has been replaced, while the last has not.
TEST_F(OutputSetTest, ASignalBetweenTwoRenamesWaitsUntilAllAreDone) {
    // So many files stretch the renames long enough for the other process to see the first one
    // done and send its signal before the last.
    constexpr int files = 300;
    enum Outcome { allReplaced = 10, halfReplaced = 11, heldBack = 12 };
    const auto file = [this](int k) { return path(("f" + std::to_string(k)).c_str()); };
    int between = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        for (int k = 0; k < files; ++k)
            put(file(k), "old");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            // The handler must stand before the ready byte is sent, or the signal could end the
            // child.
            catchInterrupts();
            {
                // The set is destroyed before the files are counted, so a temporary that is still
                // there counts as a fault.
                OutputSet set;
                for (int k = 0; k < files; ++k)
                    give(set, file(k), "new");
                [[maybe_unused]] const ssize_t sent = ::write(ready[1], "r", 1);
                set.finish();
            }
            int replaced = 0;
            for (int k = 0; k < files; ++k)
                replaced += contents(file(k)) == "new";
            if (replaced != files || entries() != files)
                ::_exit(halfReplaced);
            ::_exit(arrivedInterrupt() == SIGINT ? heldBack : allReplaced);
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own writing end, so if the child dies early this read returns
        // 0 instead of waiting forever.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        // Polling without a pause keeps the delay between the first rename and the signal short.
        while (contents(file(0)) != "new") {
        }
        ::kill(child, SIGINT);
        // This is read after the signal was sent: if the last file is still old now, the signal
        // surely came before its rename. Read earlier, it would not prove that.
        const bool lastWaiting = contents(file(files - 1)) == "old";
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        if (lastWaiting) {
            ++between;
            EXPECT_EQ(WEXITSTATUS(status), heldBack);
        } else {
            // Here the signal may have come after the renames or after the child's last look, so
            // both allReplaced and heldBack are right.
            EXPECT_NE(WEXITSTATUS(status), halfReplaced);
        }
    }
    // Timing decides whether an attempt hits the gap; one hit in three is enough, but without one
    // the test has shown nothing.
    EXPECT_GT(between, 0) << "no signal came between two renames";
}

}  // namespace
}  // namespace zn
