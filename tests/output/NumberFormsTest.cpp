// The number forms of the text files, in the C locale and in one with a decimal comma.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "output/NumberForms.h"

namespace zn {
namespace {

struct RealCase {
    double value;
    int width;
    int decimals;
    const char* text;
};

constexpr RealCase kReals[] = {
    {0.985, 5, 4, "0.9850"},
    {-1.0, 5, 4, "-1.0000"},
    {-1.0, 4, 2, "-1.00"},
    {50.0, 4, 2, "50.00"},
    {0.0, 4, 2, "0.00"},
    {1.0, 8, 2, "    1.00"},
    {0.0, 5, 4, "0.0000"},
    {0.00005, 5, 4, "0.0001"},
    {-12.34567, 5, 4, "-12.3457"},
    {123456.789, 4, 2, "123456.79"},
    {1e20, 4, 2, "100000000000000000000.00"},
    {-1.7976931348623157e308, 4, 2, nullptr},  // the longest: only its length is checked
    // Halfway between two last digits: away from zero, as the run time's fixed output rounds.
    {0.125, 4, 2, "0.13"},
    {-0.125, 4, 2, "-0.13"},
    {12.375, 4, 2, "12.38"},
    {0.995, 4, 2, "0.99"},  // stored just below the halfway point
    {9.875, 4, 2, "9.88"},
    {99.995, 4, 2, "100.00"},  // stored just above it
    {99.875, 4, 2, "99.88"},
    {0.03125, 5, 4, "0.0313"},
    {-0.03125, 5, 4, "-0.0313"},
    {0.00015, 5, 4, "0.0001"},  // stored just below the halfway point
    {9.96875, 5, 4, "9.9688"},
    {9.5, 1, 0, "10"},
    {0.5, 1, 0, "1"},
    {-2.5, 1, 0, "-3"},
    {562949953421312.125, 4, 2, "562949953421312.13"},  // 2^49 + 1/8: the step of a double there
};

// The values the built-in network starts with: every a, s, w, m and l it holds.
constexpr RealCase kBuiltinValues[] = {
    {0.985, 5, 4, "0.9850"}, {0.981, 5, 4, "0.9810"}, {0.98, 5, 4, "0.9800"},
    {0.92, 5, 4, "0.9200"},  {1.0, 5, 4, "1.0000"},   {0.0, 5, 4, "0.0000"},
    {50.0, 4, 2, "50.00"},   {16.5, 4, 2, "16.50"},   {-48.0, 4, 2, "-48.00"},
    {12.0, 4, 2, "12.00"},   {16.0, 4, 2, "16.00"},   {30.0, 4, 2, "30.00"},
    {37.0, 4, 2, "37.00"},   {49.0, 4, 2, "49.00"},   {55.0, 4, 2, "55.00"},
    {-1.0, 4, 2, "-1.00"},
};

void expectForms() {
    for (const RealCase& c : kReals) {
        const std::string text = formatReal(c.value, c.width, c.decimals);
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text) << c.value;
        } else {
            EXPECT_EQ(text.size(), 1 + 309 + 1 + 2u);
            EXPECT_EQ(text.substr(0, 5), "-1797");
            EXPECT_EQ(text.substr(text.size() - 3), ".00");
        }
    }
    for (const RealCase& c : kBuiltinValues) {
        EXPECT_EQ(formatReal(c.value, c.width, c.decimals), c.text) << c.value;
    }
    EXPECT_EQ(formatInteger(4), "4");
    EXPECT_EQ(formatInteger(-1), "-1");
    EXPECT_EQ(formatInteger(1000), "1000");
    EXPECT_EQ(formatInteger(INT32_MIN), "-2147483648");
}

TEST(NumberForms, PointAndWidthsInTheCLocale) {
    expectForms();
}

TEST(NumberForms, PointWhateverTheLocale) {
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        GTEST_SKIP() << "no German locale installed";
    }
    expectForms();
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace zn
