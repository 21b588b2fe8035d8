// The batch program's files as a careless user meets them: two outputs on standard output,
// interrupted modes, inputs that do not fit in memory, a generated network too large, outputs
// that fail after others were written, two names of one file, a planted link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "model/generate/NetworkGenerator.h"
#include "platform/Interrupt.h"
#include "support/BatchFixture.h"
#include "support/CaseNames.h"

namespace zn::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

class BatchFiles : public BatchTest {
  protected:
    // Runs the program in a child process, with `prepare` run there first and `meanwhile` here
    // (given the child) while it runs; gives its status and what it wrote to its error stream,
    // or to standard error where a signal ended it at once.
    template <typename Prepare, typename Meanwhile>
    static BatchResult runChild(const std::vector<std::string>& arguments, Prepare prepare,
                                Meanwhile meanwhile) {
        const pid_t child = ::fork();
        if (child == 0) {
            const int words = ::open("child.words", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(words, STDERR_FILENO);
            ::close(words);
            prepare();
            const BatchResult result = run(arguments);
            writeBytes("child.err", result.err);
            ::_exit(result.status);
        }
        meanwhile(child);
        int status = 0;
        ::waitpid(child, &status, 0);
        BatchResult result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        result.err = readBytes("child.err") + readBytes("child.words");
        std::filesystem::remove("child.err");
        std::filesystem::remove("child.words");
        return result;
    }
    template <typename Prepare>
    static BatchResult runChild(const std::vector<std::string>& arguments, Prepare prepare,
                                int signalAfterMilliseconds = -1) {
        return runChild(arguments, prepare, [signalAfterMilliseconds](pid_t child) {
            if (signalAfterMilliseconds < 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(signalAfterMilliseconds));
            ::kill(child, SIGINT);
        });
    }

    static int entries() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("."))
            ++n;
        return n;
    }
};

TEST_F(BatchFiles, OnlyOneOutputMayBeStandardOutput) {
    const BatchResult result = run({"--cycles", "1", "--spikes", "-", "--dump=-"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("only one output may be '-'"), std::string::npos) << result.err;
}

TEST_F(BatchFiles, AnInterruptedRunReplacesNothingAndLeavesNoTemporary) {
    writeBytes("trace.csv", "old trace");
    writeBytes("zustand.txt", "old dump");
    const BatchResult result = runChild(
        {"--no-pacing", "--cycles", "2000000000", "--trace", "trace.csv", "--dump"},
        [] { catchInterrupts(); }, 300);
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err.rfind("zellnetz-batch: interrupted at cycle ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("; no output file was replaced\n"), std::string::npos);
    EXPECT_EQ(readBytes("trace.csv"), "old trace");
    EXPECT_EQ(readBytes("zustand.txt"), "old dump");
    EXPECT_EQ(entries(), 2);
}

TEST_F(BatchFiles, TheFileSizeLimitIsReportedLikeAnyFailure) {
    const BatchResult result =
        runChild({"--no-pacing", "--cycles", "50", "--trace", "big.csv"}, [] {
            ignoreFileSizeSignal();
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "zellnetz-batch: cannot write big.csv: File too large\n");
    EXPECT_EQ(entries(), 0);
}

// Input that cannot fit is refused as soon as what has come in shows it, with what it needs and
// what is there, long before it could take the memory: an endless line within its first
// megabyte, a dense description by the cells its part read so far makes, the whole told from the
// file's size. Under a limit of the address space, so that a late refusal would show as a failed
// allocation instead.
struct Oversized {
    const char* name;
    std::string network;
    std::string begins;  // the message's start
    std::string holds;   // and a part of its rest
    friend void PrintTo(const Oversized& o, std::ostream* os) { *os << o.name; }
};

class InputsBeyondMemory : public BatchFiles, public ::testing::WithParamInterface<Oversized> {};

TEST_P(InputsBeyondMemory, AreRefusedAtOnceWithTheirEstimate) {
    // The endless line is refused within its first megabyte, limit or none.
    if (sanitized && GetParam().network != "/dev/zero")
        GTEST_SKIP() << "the sanitizers need the address space this test takes away";
    if (GetParam().network == "dense.txt") {
        std::string dense;
        for (int k = 0; k < 10000000; ++k)
            dense += "z AA\n";
        writeBytes("dense.txt", dense);
    }
    const BatchResult result = runChild({"--network", GetParam().network, "--cycles", "1"}, [] {
        const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
        if (!sanitized)
            ::setrlimit(RLIMIT_AS, &limit);
    });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind(GetParam().begins, 0), 0u) << result.err;
    EXPECT_NE(result.err.find(GetParam().holds), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputsBeyondMemory,
    ::testing::Values(
        Oversized{"EndlessLineOfDevZero", "/dev/zero",
                  "zellnetz-batch: cannot read the network /dev/zero: line 1 runs past 1048576 "
                  "bytes without a line end, which no description or schedule does\n",
                  ""},
        Oversized{"DenseCellLines", "dense.txt",
                  "zellnetz-batch: cannot read the network dense.txt: a network of about ",
                  " cells and 0 synapses needs about "}),
    CaseName());

TEST_F(BatchFiles, AGeneratedNetworkThatCannotFitIsRefusedFirst) {
    const BatchResult result =
        run({"--make-network", "big.txt", "--copies", "200000", "--extra-synapses", "2147483647"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("needs about"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists("big.txt"));
    EXPECT_EQ(entries(), 0);
}

// A signal ends every mode with 128 and its number and leaves no file and no temporary behind:
// here while each waits for the writer of a FIFO it reads, and the generator while it makes a
// large network.
struct Interruption {
    const char* name;
    std::vector<std::string> arguments;
    friend void PrintTo(const Interruption& i, std::ostream* os) { *os << i.name; }
};

class InterruptedModes : public BatchFiles, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedModes, EndWithTheSignalsStatusAndLeaveNothing) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    const BatchResult result = runChild(
        GetParam().arguments, [] { catchInterrupts(batch::interruptedWords); }, 300);
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err, batch::interruptedWords);
    EXPECT_EQ(entries(), 1);  // the FIFO alone
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterruptedModes,
    ::testing::Values(Interruption{"CheckWaitingForItsNetwork", {"--check", "--network", "pipe"}},
                      Interruption{"ExportWaitingForItsSchedule",
                                   {"--export-neuron", "out", "--schedule", "pipe"}},
                      Interruption{"RunWaitingForItsNetwork",
                                   {"--network", "pipe", "--spikes", "s.csv"}},
                      Interruption{"MakeNetworkOfManyCopies",
                                   {"--make-network", "net.txt", "--make-schedule", "sched.txt",
                                    "--copies", "200000"}}),
    CaseName());

// Interrupted while it writes the folder, the export leaves none, and no part of one.
TEST_F(BatchFiles, AnExportInterruptedWhileItWritesLeavesNoFolder) {
    writeBytes("big.txt", std::string(batch::makeNetwork(10000).bytes()));
    const BatchResult result = runChild(
        {"--export-neuron", "out", "--network", "big.txt"},
        [] { catchInterrupts(batch::interruptedWords); },
        [](pid_t child) {
            const std::string underway = ".out.zellnetz-" + std::to_string(child) + ".tmp";
            while (!std::filesystem::exists(underway + "/run.py"))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ::kill(child, SIGINT);
        });
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err, batch::interruptedWords);
    EXPECT_FALSE(std::filesystem::exists("out"));
    EXPECT_EQ(entries(), 1);
}

// An interrupted run says so of what it wrote where it stands.
TEST_F(BatchFiles, AnInterruptedRunSaysWhatItWroteInPlace) {
    writeBytes("spikes.csv", "old spikes");
    const BatchResult result = runChild(
        {"--no-pacing", "--cycles", "2000000000", "--trace", "-", "--spikes", "spikes.csv"},
        [] {
            catchInterrupts(batch::interruptedWords);
            const int out = ::open("out.csv", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, STDOUT_FILENO);
            ::close(out);
        },
        300);
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err.rfind("zellnetz-batch: interrupted at cycle ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("; no output file was replaced; standard output was written in "
                              "place\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(readBytes("out.csv").rfind("cycle,id,cell,potential,refractoryLeft\n", 0), 0u);
    EXPECT_EQ(readBytes("spikes.csv"), "old spikes");
    EXPECT_EQ(entries(), 2);
}

// The last output fails after the others were written in their temporaries: none of them is
// replaced, and none of their temporaries stays.
TEST_F(BatchFiles, ASecondOutputFailingAfterTheFirstWasWrittenReplacesNone) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    writeBytes("s.csv", "old spikes");
    writeBytes("r.png", "old raster");
    std::filesystem::create_symlink("/dev/full", "full.pdf");
    const BatchResult result =
        run({"--no-pacing", "--cycles", "30", "--spikes", "s.csv", "--raster", "r.png", "--plot",
             "full.pdf", "--plot-cells", "AA"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "zellnetz-batch: cannot write full.pdf: No space left on device; no "
              "output file was replaced\n");
    EXPECT_EQ(readBytes("s.csv"), "old spikes");
    EXPECT_EQ(readBytes("r.png"), "old raster");
    EXPECT_EQ(entries(), 3);
}

// A folder put in the place of the second file while the run goes on makes its rename fail: the
// message names what was replaced and what was not.
TEST_F(BatchFiles, ARenameThatFailsSaysWhichFilesWereReplaced) {
    writeBytes("s.csv", "old spikes");
    writeBytes("t.csv", "old trace");
    const BatchResult result = runChild(
        {"--cycles", "400", "--spikes", "s.csv", "--trace", "t.csv"}, [] {},
        [](pid_t child) {
            const std::string temporary = ".t.csv.zellnetz-" + std::to_string(child) + ".tmp";
            while (!std::filesystem::exists(temporary))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::filesystem::remove("t.csv");
            std::filesystem::create_directory("t.csv");
        });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "zellnetz-batch: cannot write t.csv: Is a directory; s.csv was "
              "replaced, t.csv was not\n");
    EXPECT_EQ(readBytes("s.csv").rfind("cycle,id,cell\n", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_directory("t.csv"));
    EXPECT_EQ(entries(), 2);
}

// The same file by two names that the paths do not show (a hard link) is refused as the same
// file by one name is.
TEST_F(BatchFiles, TwoLinksOfOneFileAreRefusedAsOneFile) {
    writeBytes("h1.csv", "old");
    std::filesystem::create_hard_link("h1.csv", "h2.csv");
    const BatchResult result = run({"--cycles", "1", "--spikes", "h1.csv", "--trace", "h2.csv"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "zellnetz-batch: --spikes h1.csv and --trace h2.csv are one file\n");
    EXPECT_EQ(readBytes("h2.csv"), "old");
}

// The protocol file's name is the program's own: a link planted there to another owner's file
// is not followed, and the run says why it has no protocol.
TEST_F(BatchFiles, AProtocolFileThatLinksToAnotherOwnersFileIsNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another owner";
    writeBytes("theirs.txt", "their data");
    ASSERT_EQ(::chown("theirs.txt", 1234, 1234), 0);
    std::filesystem::create_symlink("theirs.txt", "protokoll.txt");
    writeBytes("net.txt", "z A\r\nc Nope 1 1\r\n<<<\r\n");
    const BatchResult result = run({"--cycles", "1", "--network", "net.txt"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "zellnetz-batch: the network names a cell that does not exist; see "
              "protokoll.txt (protokoll.txt: it is a link to a file of another "
              "owner)\n");
    EXPECT_EQ(readBytes("theirs.txt"), "their data");
}

// A name with control bytes is shown so that they cannot act on the terminal.
TEST_F(BatchFiles, NamesWithControlBytesAreQuoted) {
    const BatchResult result = run({"--network", "a\x1B[2Jb.txt"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "zellnetz-batch: cannot read the network $'a\\e[2Jb.txt': No such file "
              "or directory\n");
}

}  // namespace
}  // namespace zn::test
