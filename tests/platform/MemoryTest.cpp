// The words that say how much memory something needs and how much there is: the need rounded up,
// what is there rounded down, in megabytes below a gigabyte and in tenths below ten.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/Memory.h"
#include "support/CaseNames.h"

namespace zn {
namespace {

constexpr std::uint64_t megabyte = 1 << 20;
constexpr std::uint64_t gigabyte = 1 << 30;

struct Amounts {
    const char* name;
    std::uint64_t needed;
    std::uint64_t available;
    std::string words;
    friend void PrintTo(const Amounts& a, std::ostream* os) { *os << a.name; }
};

class MemoryWords : public ::testing::TestWithParam<Amounts> {};

TEST_P(MemoryWords, RoundTheNeedUpAndWhatIsThereDown) {
    EXPECT_EQ(memoryNeeds(GetParam().needed, GetParam().available), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MemoryWords,
    ::testing::Values(Amounts{"Megabytes", 33 * megabyte - 1, 16 * megabyte + 1,
                              "needs about 33 MB of memory; 16 MB are available"},
                      Amounts{"TenthsOfAGigabyte", 2 * gigabyte + gigabyte / 5 + 1, gigabyte - 1,
                              "needs about 2.3 GB of memory; 1023 MB are available"},
                      Amounts{"WholeGigabytes", 97 * gigabyte - 5, 22 * gigabyte + gigabyte / 2,
                              "needs about 97 GB of memory; 22 GB are available"},
                      Amounts{"ExactFigures", 10 * gigabyte, 5 * gigabyte,
                              "needs about 10 GB of memory; 5.0 GB are available"}),
    test::CaseName());

// The address space this process takes now, from its status.
std::uint64_t addressSpaceTaken() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    }
    return 0;
}

// Under a limit of the address space, what is available is at most what is left of it.
TEST(AvailableMemory, IsBoundByTheAddressSpaceLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers need the address space";
#endif
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
    const std::uint64_t taken = addressSpaceTaken();
    ASSERT_GT(taken, 0u);
    rlimit limit = old;
    limit.rlim_cur = taken + 256 * megabyte;
    if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur < limit.rlim_cur)
        GTEST_SKIP() << "the address space is limited already";
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
    const std::uint64_t available = availableMemory();
    ::setrlimit(RLIMIT_AS, &old);
    EXPECT_LE(available, 256 * megabyte);
    EXPECT_GT(available, 128 * megabyte);
}

}  // namespace
}  // namespace zn
