// The number forms' stand-in for to_chars against the library itself: the same text on halfway
// cases, extremes and many random values, also under a decimal comma.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "output/FixedDigits.h"

namespace zn {
namespace {

constexpr std::size_t room = 400;

void expectSame(double value, int decimals, std::size_t space = room) {
    EXPECT_EQ(fixedDigits(value, decimals, space), fixedDigitsFallback(value, decimals, space))
        << value << " with " << decimals << " decimals in " << space;
}

TEST(FixedDigits, HalfwayValuesRoundAsTheLibraryDoes) {
    // Exact binary fractions that end in 5 one place past the decimals asked for.
    for (int decimals = 0; decimals <= 6; ++decimals) {
        for (long k = -2000; k <= 2000; ++k) {
            const double tie = std::ldexp(static_cast<double>(2 * k + 1), -(decimals + 1));
            expectSame(tie, decimals);
            expectSame(tie * 5, decimals);
        }
    }
    expectSame(0.5, 0);
    expectSame(1.5, 0);
    expectSame(2.5, 0);
    expectSame(-2.5, 0);
    expectSame(0.125, 2);
    expectSame(0.375, 2);
    expectSame(1e22 + 0.5, 0);
}

TEST(FixedDigits, TheEndsOfTheRangeAndTheSpecialValues) {
    const double values[] = {DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             std::numeric_limits<double>::denorm_min(),
                             0.0,
                             -0.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             9007199254740993.0,
                             1e300};
    for (double value : values) {
        for (int decimals : {0, 1, 2, 3, 17, 50, 90, 330})
            expectSame(value, decimals);
    }
    // Too long for the room: both give nothing, and a text that just fits is the same.
    expectSame(DBL_MAX, 0, 308);
    expectSame(DBL_MAX, 0, 309);
    expectSame(-1.5, 1, 3);
    expectSame(-1.5, 1, 4);
    expectSame(12.0, -1);
}

TEST(FixedDigits, RandomValuesGiveTheSameText) {
    std::mt19937_64 random(3);
    for (int k = 0; k < 100000; ++k) {
        double value = 0.0;
        const std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        expectSame(value, static_cast<int>(random() % 12));
    }
    std::uniform_real_distribution<double> modest(-1e6, 1e6);
    for (int k = 0; k < 100000; ++k)
        expectSame(modest(random), static_cast<int>(random() % 8));
}

TEST(FixedDigits, ADecimalCommaLocaleDoesNotChangeTheStandIn) {
    bool german = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        german = german || std::setlocale(LC_ALL, name) != nullptr;
    if (!german)
        GTEST_SKIP() << "no German locale installed";
    const std::optional<std::string> text = fixedDigitsFallback(2.25, 2, room);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "2.25");
}

}  // namespace
}  // namespace zn
