// The three commands the window keeps hidden, run through their handlers in a scratch working
// folder: the files they write, the window they leave behind, and what a failing write does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include "WindowFixture.h"
#include "output/PrintFile.h"
#include "output/StateDump.h"
#include "platform/OutputFile.h"
#include "support/CaseNames.h"
#include "support/FileBytes.h"
#include "support/WorkFolder.h"

namespace zn::test {
namespace {

namespace fs = std::filesystem;

// Runs the window's state dump, print and log handlers in a scratch folder and compares the files
// they write with the writers' direct output or with fixed bytes. SetUp notes the file size limit
// and paints the window; each space typed by a test then runs one cycle. Failures are made by
// lowering that limit or deleting the folder, and the two expect helpers hold checks shared
// between tests. The limit applies to the whole process, so it has to be raised again after a test
// lowers it.
class HiddenCommands : public WindowTest {
  protected:
    void SetUp() override {
        getrlimit(RLIMIT_FSIZE, &limit_);
        paintAndUnpace();
    }
    void TearDown() override { allowFilesUpTo(limit_.rlim_cur); }

    // Writes past this size fail (as a full disk would) instead of ending the process.
    void allowFilesUpTo(rlim_t bytes) {
        // The signal stays ignored for the rest of the process, so a write past the limit comes
        // back as an error the program can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit l = limit_;
        // Only the soft limit moves; with the hard limit left as it was, the process may raise the
        // soft one again without privileges.
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    // Creating anything fails: the working folder is gone.
    void removeFolder() { fs::remove_all(folder_.path()); }

    void expectRestored() {
        EXPECT_FALSE(form->StaticText8.Visible.get());
        EXPECT_FALSE(form->StaticText7.Visible.get());
        EXPECT_EQ(form->StaticText8.Cursor.get(), crDefault);
        EXPECT_EQ(form->StaticText7.Cursor.get(), crDefault);
        EXPECT_EQ(form->StaticText9.Cursor.get(), crHandPoint);
        EXPECT_EQ(form->Cursor.get(), crDefault);
        // The captions fill rows 0 to 16, so row 18 is read from the canvas just below them.
        EXPECT_EQ(form->Canvas().Pixels(640, 18), clLime);
    }
    void expectOneReportNaming(const std::string& file) {
        // Keeps the next check from indexing an empty list; it ends this helper only, and the
        // calling test goes on.
        ASSERT_EQ(app->reportedErrors().size(), 1u);
        EXPECT_NE(app->reportedErrors()[0].find(file), std::string::npos)
            << app->reportedErrors()[0];
        EXPECT_EQ(backend->errors().size(), 1u) << "the user was not shown the failure";
    }

    WorkFolder folder_{"app"};
    rlimit limit_{};
};

TEST_F(HiddenCommands, TheStateDumpIsTheWritersDumpOfTheCurrentState) {
    keys("     ");
    form->zustandsausgabe();
    // No cycle runs between the handler and this call, so both dumps are of the same state.
    writeStateDump(sim(), "expected.txt");
    EXPECT_EQ(readBytes("zustand.txt"), readBytes("expected.txt"));
    EXPECT_NE(readBytes("zustand.txt").find("\r\n"), std::string::npos);
    expectRestored();
    EXPECT_TRUE(form->StaticText2.Visible.get());
    EXPECT_EQ(form->StaticText2.Cursor.get(), crHandPoint);
    EXPECT_TRUE(app->reportedErrors().empty());
}

TEST_F(HiddenCommands, ThePrintFileIsTheWritersRasterOfTheWindow) {
    keys("   ");
    form->druckausgabe();
    writePrintFile(form->Canvas(), form->Width(), form->Height(), sim().settings, "expected.pcl");
    EXPECT_EQ(readBytes("bild.pcl"), readBytes("expected.pcl"));
    // Two empty files would compare equal as well, which this bound rules out.
    EXPECT_GT(readBytes("bild.pcl").size(), 54u);
    expectRestored();
    EXPECT_EQ(form->StaticText3.Cursor.get(), crHandPoint);
    EXPECT_FALSE(form->StaticText3.Visible.get());
}

TEST_F(HiddenCommands, TheLogTakesOneLineForEachCycleWhileItIsOpen) {
    form->logstart();
    EXPECT_TRUE(form->StaticText6.Visible.get());
    EXPECT_TRUE(form->StaticText5.Visible.get());
    EXPECT_TRUE(sim().settings.logActive);
    keys("   ");
    form->logende();
    keys(" ");
    // The three cycles run while the log was open give nine bytes each, a line end and seven
    // spaces, 27 in all; the fourth cycle, after logende, adds nothing.
    EXPECT_EQ(readBytes("logfile.txt"), "\r\n       \r\n       \r\n       ");
    EXPECT_TRUE(form->StaticText4.Visible.get());
    EXPECT_FALSE(form->StaticText6.Visible.get());
    EXPECT_FALSE(form->StaticText5.Visible.get());
    EXPECT_FALSE(sim().settings.logActive);
    EXPECT_FALSE(form->log().logOpen());
}

TEST_F(HiddenCommands, ARestartSilencesTheLogButKeepsItOpen) {
    form->logstart();
    keys(" ");
    form->neuinitialisieren();
    unpace();
    keys("  ");
    EXPECT_TRUE(form->log().logOpen());
    EXPECT_FALSE(sim().settings.logActive);
    EXPECT_TRUE(form->StaticText6.Visible.get());
    EXPECT_TRUE(form->StaticText5.Visible.get());
    EXPECT_FALSE(form->StaticText4.Visible.get());
    // An open log and an active one are separate states: three cycles ran, but only the one before
    // the restart left its line. Closing the window closes the log before the file is compared.
    backend->push(Event::close());
    app->Run();
    EXPECT_EQ(readBytes("logfile.txt"), "\r\n       ");
}

TEST_F(HiddenCommands, ClosingTheWindowClosesAnOpenLog) {
    form->logstart();
    keys("  ");
    backend->push(Event::close());
    app->Run();
    EXPECT_TRUE(app->terminated());
    EXPECT_FALSE(form->log().logOpen());
    EXPECT_EQ(readBytes("logfile.txt"), "\r\n       \r\n       ");
}

struct Failing {
    const char* name;
    const char* file;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    void (*run)(TForm1&);
    friend void PrintTo(const Failing& f, std::ostream* os) { *os << f.name; }
};

class FailingCommand : public HiddenCommands, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailingCommand, AFullDiskIsReportedTheOldFileKeptAndTheWindowRestored) {
    const Failing f = GetParam();
    const std::string old = "an older file\r\n";
    writeBytes(f.file, old);
    keys("  ");
    // The old file, 15 bytes long, is already in place; from here a file can grow to 16 bytes at
    // most, so the handler's output breaks off.
    allowFilesUpTo(16);
    f.run(*form);
    // Raised before the checks, since the limit would also cut the test's own messages if they go
    // to a file.
    allowFilesUpTo(limit_.rlim_cur);
    expectOneReportNaming(f.file);
    EXPECT_EQ(readBytes(f.file), old);
    expectRestored();
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

TEST_P(FailingCommand, AMissingFolderIsReportedAndTheWindowRestored) {
    const Failing f = GetParam();
    removeFolder();
    f.run(*form);
    expectOneReportNaming(f.file);
    expectRestored();
    keys(" ");
    // No key was pressed before, so a count of 1 shows that the window still takes keys after the
    // failure.
    EXPECT_EQ(sim().cycle, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailingCommand,
    ::testing::Values(Failing{"Dump", "zustand.txt", [](TForm1& w) { w.zustandsausgabe(); }},
                      Failing{"Print", "bild.pcl", [](TForm1& w) { w.druckausgabe(); }}),
    CaseName());

// Kept out of the shared table because only the dump brings its caption back: after a print
// StaticText3 stays hidden.
TEST_F(HiddenCommands, TheDumpCommandShowsItsCaptionAgainAfterAFailure) {
    removeFolder();
    form->zustandsausgabe();
    EXPECT_TRUE(form->StaticText2.Visible.get());
}

TEST_F(HiddenCommands, ALogThatCannotBeCreatedLeavesTheWindowAsItWas) {
    removeFolder();
    // Unlike the dump and print handlers, which report a failure themselves, logstart lets the
    // error reach its caller.
    EXPECT_THROW(form->logstart(), IoError);
    EXPECT_FALSE(form->log().logOpen());
    EXPECT_FALSE(sim().settings.logActive);
    EXPECT_FALSE(form->StaticText6.Visible.get());
    EXPECT_FALSE(form->StaticText5.Visible.get());
}

TEST_F(HiddenCommands, AFailingLogWriteEndsLoggingOnceAndTheCyclesGoOn) {
    form->logstart();
    allowFilesUpTo(20);  // room for two of the lines
    // Two lines take 18 bytes and a third would need 27, so the third cycle is the first whose
    // line does not fit in 20.
    keys("          ");
    allowFilesUpTo(limit_.rlim_cur);
    EXPECT_EQ(sim().cycle, 10);
    expectOneReportNaming("logfile.txt");
    EXPECT_FALSE(sim().settings.logActive);
    EXPECT_FALSE(form->log().logOpen());
    // Only the first 18 bytes are compared, as a part of the third line may have reached the file
    // before the limit.
    EXPECT_EQ(readBytes("logfile.txt").substr(0, 18), "\r\n       \r\n       ");
    // The captions show the log closed, as after its close command.
    EXPECT_TRUE(form->StaticText4.Visible.get());
    EXPECT_EQ(form->StaticText4.Caption.get(),
              "Logfile \xF6"
              "ffnen");
    EXPECT_FALSE(form->StaticText6.Visible.get());
    EXPECT_FALSE(form->StaticText5.Visible.get());
    EXPECT_EQ(form->Canvas().Pixels(640, 18), clLime);
    // Closing a log that the failure has already ended must add no second report and leave the
    // captions as they are.
    form->logende();
    EXPECT_EQ(app->reportedErrors().size(), 1u);
    EXPECT_TRUE(form->StaticText4.Visible.get());
}

}  // namespace
}  // namespace zn::test
