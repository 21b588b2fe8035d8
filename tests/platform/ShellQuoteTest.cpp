// File names in messages: printable names as they are, the rest in the shell's $'...' form, which
// reads back as the same bytes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/ShellQuote.h"
#include "support/CaseNames.h"

namespace zn {
namespace {

// Runs shellQuoted over a table of names and compares each result with the exact text expected. A
// row holds a label for the test report, the raw bytes and the text to show. The whole name either
// stays as it is or goes into one $'...' form, so a single control byte or malformed UTF-8
// sequence also changes how the quotes and backslashes beside it come out.
struct Quoting {
    const char* name;
    std::string raw;
    std::string shown;
    friend void PrintTo(const Quoting& q, std::ostream* os) { *os << q.name; }
};

class ShellQuoting : public ::testing::TestWithParam<Quoting> {};

TEST_P(ShellQuoting, ShowsTheNameSoThatNoByteActsOnTheTerminal) {
    EXPECT_EQ(shellQuoted(GetParam().raw), GetParam().shown);
}

// Two rows depend on how C++ reads literals. A hex escape takes in every hex digit that follows,
// so the literal is split to keep the 1 out of \x9B. The NUL row passes a length of 4, since a
// plain char pointer would end the string after two bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, ShellQuoting,
    ::testing::Values(Quoting{"PlainAscii", "out/spikes 1.csv", "out/spikes 1.csv"},
                      Quoting{"QuotesAndBackslashesOfAPlainName", "it's\\a.csv", "it's\\a.csv"},
                      Quoting{"Utf8Letters", "Zust\xC3\xA4nde.txt", "Zust\xC3\xA4nde.txt"},
                      Quoting{"AnEscapeSequence", "a\x1B[2Jb.csv", "$'a\\e[2Jb.csv'"},
                      Quoting{"LineEndsAndTabs", "a\nb\rc\td", "$'a\\nb\\rc\\td'"},
                      Quoting{"QuotesAndBackslashesBesideAControlByte", "it's\\\x01",
                              "$'it\\'s\\\\\\x01'"},
                      Quoting{"DeleteAndTheNulByte", std::string("a\x7F\0b", 4), "$'a\\x7f\\x00b'"},
                      Quoting{"AC1ControlInUtf8",
                              "a\xC2\x9B"
                              "1m",
                              "$'a\\xc2\\x9b1m'"},
                      Quoting{"AStrayByte", "caf\xE9.txt", "$'caf\\xe9.txt'"},
                      Quoting{"ACutSequenceAtTheEnd", "a\xE2\x82", "$'a\\xe2\\x82'"},
                      Quoting{"AnOverlongForm", "\xC0\xAF", "$'\\xc0\\xaf'"},
                      Quoting{"ASurrogate", "\xED\xA0\x80", "$'\\xed\\xa0\\x80'"},
                      Quoting{"Empty", "", ""}),
    test::CaseName());

}  // namespace
}  // namespace zn
