// The reader's stand-in for from_chars against the library itself: the same value and the same
// range verdict on halfway cases, extremes and many random texts, also under a decimal comma.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/DecimalReal.h"

namespace zn {
namespace {

// The stand-in must agree with the library on the verdict and, bit for bit, on the value.
void expectSame(const std::string& text) {
    double library = 7.0;
    double fallback = 7.0;
    const bool libraryOk = readDecimalReal(text, library);
    const bool fallbackOk = readDecimalRealFallback(text, fallback);
    ASSERT_EQ(libraryOk, fallbackOk) << text;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, &library, sizeof a);
    std::memcpy(&b, &fallback, sizeof b);
    ASSERT_EQ(a, b) << text;
}

// The exact decimal text of the midpoint between a double and the next one up (long double holds
// it exactly on x86), and the texts just below and above it.
std::vector<std::string> aroundMidpoint(double d) {
    const double next = std::nextafter(d, INFINITY);
    const long double mid = (static_cast<long double>(d) + next) / 2;
    std::vector<char> buffer(1200);
    std::snprintf(buffer.data(), buffer.size(), "%.1100Le", mid);
    std::string exact = buffer.data();
    // Trailing zeros of the mantissa carry nothing.
    const std::size_t e = exact.find('e');
    std::string mantissa = exact.substr(0, e);
    const std::string exponent = exact.substr(e);
    while (mantissa.back() == '0')
        mantissa.pop_back();
    if (mantissa.back() == '.')
        mantissa.pop_back();
    const std::string point = mantissa.find('.') == std::string::npos ? "." : "";
    std::string above = mantissa + point + "000001" + exponent;
    std::string below = mantissa;
    // One unit less in the last digit, then nines: just under the midpoint.
    std::size_t k = below.size() - 1;
    while (below[k] == '0' || below[k] == '.') {
        if (below[k] == '0')
            below[k] = '9';
        --k;
    }
    --below[k];
    below += point + "99999" + exponent;
    return {mantissa + exponent, below, above};
}

TEST(DecimalReal, HalfwayBetweenTwoDoublesTheStandInRoundsAsTheLibrary) {
    std::mt19937_64 random(1);
    std::vector<double> values = {1.0,
                                  0.1,
                                  9007199254740992.0,
                                  1e23,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623155e308,
                                  123.456,
                                  0.3};
    for (int k = 0; k < 300; ++k) {
        double d = 0.0;
        const std::uint64_t bits = random() & 0x7FEFFFFFFFFFFFFFULL;
        std::memcpy(&d, &bits, sizeof d);
        values.push_back(d);
    }
    for (double d : values) {
        for (const std::string& text : aroundMidpoint(d))
            expectSame(text);
    }
}

TEST(DecimalReal, AtTheEndsOfTheRangeBothGiveTheSameVerdict) {
    const char* texts[] = {
        "0",
        "-0",
        "0.0",
        "0e999999",
        "000000000000000000000001",
        "1e308",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "1e309",
        "-1e309",
        "1e-307",
        "2.2250738585072011e-308",
        "4.9406564584124654e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "3e-324",
        "2e-324",
        "1e-400",
        "-1e-400",
        "1e-99999999999",
        "1e99999999999",
        "0.00000000000000000000000000000000000000000000001",
        "1.",
        "12.e3",
        "1E5",
        "1e+5",
        "1e-5",
    };
    for (const char* text : texts)
        expectSame(text);
}

TEST(DecimalReal, RandomTextsAndRandomDoublesReadTheSame) {
    std::mt19937_64 random(2);
    for (int k = 0; k < 20000; ++k) {
        double d = 0.0;
        const std::uint64_t bits = random() & 0x7FEFFFFFFFFFFFFFULL;
        std::memcpy(&d, &bits, sizeof d);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(random() % 18) + 1, d);
        expectSame(buffer);
    }
    std::uniform_int_distribution<int> digit(0, 9);
    for (int k = 0; k < 20000; ++k) {
        std::string text = random() % 2 ? "-" : "";
        const int whole = static_cast<int>(random() % 25) + 1;
        for (int i = 0; i < whole; ++i)
            text += static_cast<char>('0' + digit(random));
        if (random() % 2) {
            text += '.';
            const int fraction = static_cast<int>(random() % 25);
            for (int i = 0; i < fraction; ++i)
                text += static_cast<char>('0' + digit(random));
        }
        if (random() % 2)
            text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
        expectSame(text);
    }
}

TEST(DecimalReal, ADecimalCommaLocaleDoesNotChangeTheStandIn) {
    bool german = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        german = german || std::setlocale(LC_ALL, name) != nullptr;
    if (!german)
        GTEST_SKIP() << "no German locale installed";
    double value = 0.0;
    const bool ok = readDecimalRealFallback("2.5", value);
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(ok);
    EXPECT_EQ(value, 2.5);
}

}  // namespace
}  // namespace zn
