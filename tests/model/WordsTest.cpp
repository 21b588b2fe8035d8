// The word readers: what they return, what they leave of the line, and when they flag an error;
// each case is read both from a string and from a view, which must agree.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/Words.h"

namespace zn {
namespace {

// Runs each word reader over a table of input lines, where a row gives the line, the expected
// result and the text that must remain. The readers consume their argument in place, so every pass
// works on a fresh string or view and the row itself stays intact for the failure message. In the
// number tables a blank line yields -1 without an error, while a malformed word yields 0 with the
// error flag set and is still consumed.
struct WordCase {
    std::string line;
    std::string word;
    std::string rest;
};

TEST(NextWord, TakesTheFirstWordAndLeavesTheRest) {
    // One blank after the word is consumed with it, further ones stay: "a  b" leaves " b".
    const WordCase cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"abc", "abc", ""},
        {"   abc", "abc", ""},
        {"  abc def ", "abc", "def "},
        {"a  b", "a", " b"},
        {"z AA ", "z", "AA "},
        {"AA ", "AA", ""},
    };
    for (const WordCase& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(nextWord(line), c.word) << '"' << c.line << '"';
        EXPECT_EQ(line, c.rest) << '"' << c.line << '"';
        std::string_view view = c.line;
        EXPECT_EQ(nextWord(view), c.word) << '"' << c.line << '"';
        EXPECT_EQ(view, c.rest) << '"' << c.line << '"';
    }
}

// The rest is cut at 99 characters: in the second case 100 follow the blank, 98 x and "yz", so the
// z is lost.
TEST(NextWord, KeepsOnly99CharactersAfterTheWord) {
    const struct {
        std::string line;
        std::string rest;
    } cases[] = {
        {"w " + std::string(99, 'x'), std::string(99, 'x')},
        {"w " + std::string(98, 'x') + "yz", std::string(98, 'x') + "y"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        nextWord(line);
        EXPECT_EQ(line, c.rest);
        std::string_view view = c.line;
        nextWord(view);
        EXPECT_EQ(view, c.rest);
    }
}

struct IntegerCase {
    std::string line;
    std::int32_t value;
    bool error;
    std::string rest;
};

// Unlike nextWord, the blank behind the number stays in the line. "-1" and a blank line give the
// same value and flag, so only the caller's knowledge of the line tells them apart.
TEST(NextInteger, ConvertsDecimalWordsThatFit32Bits) {
    const IntegerCase cases[] = {
        {"", -1, false, ""},
        {"    ", -1, false, ""},
        {"42", 42, false, ""},
        {"  42 rest", 42, false, " rest"},
        {"-7 ", -7, false, " "},
        {"+7", 7, false, ""},
        {"-1", -1, false, ""},
        {"0018 ", 18, false, " "},
        {"2147483647", 2147483647, false, ""},
        {"-2147483648", -2147483647 - 1, false, ""},
        {"2147483648", 0, true, ""},
        {"-2147483649", 0, true, ""},
        {"1.5 x", 0, true, " x"},
        {"abc", 0, true, ""},
        {"-", 0, true, ""},
        {"+-5", 0, true, ""},
        {"12a", 0, true, ""},
        {"1e3", 0, true, ""},
    };
    for (const IntegerCase& c : cases) {
        std::string line = c.line;
        // Starts as the opposite of the expected flag, so a reader that leaves it unwritten fails,
        // on success as well as on error.
        bool error = !c.error;
        EXPECT_EQ(nextInteger(line, error), c.value) << '"' << c.line << '"';
        EXPECT_EQ(error, c.error) << '"' << c.line << '"';
        EXPECT_EQ(line, c.rest) << '"' << c.line << '"';
        std::string_view view = c.line;
        // Inverted again, since the string pass has already set it to the expected value.
        error = !c.error;
        EXPECT_EQ(nextInteger(view, error), c.value) << '"' << c.line << '"';
        EXPECT_EQ(error, c.error) << '"' << c.line << '"';
        EXPECT_EQ(view, c.rest) << '"' << c.line << '"';
    }
}

struct RealCase {
    std::string line;
    double value;
    bool error;
    std::string rest;
};

TEST(NextReal, ConvertsDecimalWordsWithPointAndExponent) {
    // Values are compared exactly, so 0.985 must convert to the same double as the literal. The
    // words nan, inf and 0x10, which strtod would accept, count as errors here.
    const RealCase cases[] = {
        {"", -1.0, false, ""},
        {"  ", -1.0, false, ""},
        {"16.5 ", 16.5, false, " "},
        {"  -48 x", -48.0, false, " x"},
        {"0.985     Abnahmerate", 0.985, false, "     Abnahmerate"},
        {"+3", 3.0, false, ""},
        {"1e3", 1000.0, false, ""},
        {"2.5E-1", 0.25, false, ""},
        {"-1", -1.0, false, ""},
        {"1,5", 0.0, true, ""},
        {"abc", 0.0, true, ""},
        {"nan", 0.0, true, ""},
        {"inf", 0.0, true, ""},
        {"0x10", 0.0, true, ""},
        {"1e", 0.0, true, ""},
        {"--1", 0.0, true, ""},
    };
    for (const RealCase& c : cases) {
        std::string line = c.line;
        bool error = !c.error;
        EXPECT_EQ(nextReal(line, error), c.value) << '"' << c.line << '"';
        EXPECT_EQ(error, c.error) << '"' << c.line << '"';
        EXPECT_EQ(line, c.rest) << '"' << c.line << '"';
        std::string_view view = c.line;
        error = !c.error;
        EXPECT_EQ(nextReal(view, error), c.value) << '"' << c.line << '"';
        EXPECT_EQ(error, c.error) << '"' << c.line << '"';
        EXPECT_EQ(view, c.rest) << '"' << c.line << '"';
    }
}

}  // namespace
}  // namespace zn
