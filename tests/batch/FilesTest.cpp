// The batch program's files as a careless user meets them: two outputs on standard output, an
// interrupted run, an input that does not fit in memory, a generated network too large.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/Interrupt.h"
#include "support/BatchFixture.h"

namespace zn::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

class BatchFiles : public BatchTest {
  protected:
    // Runs the program in a child process, with `prepare` run there first; gives its status
    // and what it wrote to its error stream.
    template <typename Prepare>
    static BatchResult runChild(const std::vector<std::string>& arguments, Prepare prepare,
                                int signalAfterMilliseconds = -1) {
        const pid_t child = ::fork();
        if (child == 0) {
            prepare();
            const BatchResult result = run(arguments);
            writeBytes("child.err", result.err);
            ::_exit(result.status);
        }
        if (signalAfterMilliseconds >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(signalAfterMilliseconds));
            ::kill(child, SIGINT);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        BatchResult result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        result.err = readBytes("child.err");
        std::filesystem::remove("child.err");
        return result;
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

TEST_F(BatchFiles, AnInputBeyondMemoryIsReportedAsSuch) {
    if (sanitized)
        GTEST_SKIP() << "the sanitizers need the address space this test takes away";
    const BatchResult result = runChild({"--network", "/dev/zero", "--cycles", "1"}, [] {
        const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "zellnetz-batch: out of memory while reading /dev/zero\n");
}

TEST_F(BatchFiles, AGeneratedNetworkThatCannotFitIsRefusedFirst) {
    const BatchResult result =
        run({"--make-network", "big.txt", "--copies", "200000", "--extra-synapses", "2147483647"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("needs about"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists("big.txt"));
    EXPECT_EQ(entries(), 0);
}

}  // namespace
}  // namespace zn::test
