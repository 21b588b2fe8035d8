// The reader's stand-in for from_chars against the library itself: the same value and the same
// range verdict on halfway cases, extremes and many random texts, also under a decimal comma; and
// the writer's stand-in for to_chars: texts that read back with the library's digits.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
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

// The significant digits of a text, without sign, point, exponent and the zeros around them.
std::string digitsOf(const std::string& text) {
    std::string digits;
    for (char c : text.substr(0, text.find_first_of("eE"))) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// The stand-in against the library's shortest digits in the exponent form: the fixed form of a
// large whole number spells out digits beyond the shortest.
void expectWrittenAlike(double value) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string library(buffer, end);
    const std::string fallback = writeDecimalRealFallback(value);
    double back = 7.0;
    ASSERT_TRUE(readDecimalReal(fallback, back)) << fallback;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, &value, sizeof a);
    std::memcpy(&b, &back, sizeof b);
    ASSERT_EQ(a, b) << fallback;
    ASSERT_EQ(digitsOf(fallback), digitsOf(library)) << library << " and " << fallback;
}

TEST(DecimalReal, TheWritersStandInReadsBackWithTheLibrarysDigits) {
    struct Case {
        double value;
        const char* text;  // as to_chars writes it
    };
    const Case cases[] = {
        {0.985, "0.985"},  {50, "50"},         {-0.0, "-0"},     {0.1 + 0.2, "0.30000000000000004"},
        {1e300, "1e+300"}, {5e-324, "5e-324"}, {12000, "12000"}, {-1.5, "-1.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeDecimalReal(c.value), c.text);
        expectWrittenAlike(c.value);
    }
    std::mt19937_64 random(3);
    for (int k = 0; k < 20000; ++k) {
        double d = 0.0;
        const std::uint64_t bits = random() & 0xFFEFFFFFFFFFFFFFULL;
        std::memcpy(&d, &bits, sizeof d);
        expectWrittenAlike(d);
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
    const std::string written = writeDecimalRealFallback(0.25);
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(ok);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(written, "0.25");
}

}  // namespace
}  // namespace zn
