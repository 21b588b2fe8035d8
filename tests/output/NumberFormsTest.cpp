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
