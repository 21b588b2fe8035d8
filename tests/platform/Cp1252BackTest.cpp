// Names typed in UTF-8 back to the program's Windows-1252 bytes: every byte round-trips, and
// what is no UTF-8 or lies outside the code page is refused.
#include <gtest/gtest.h>

#include "platform/Cp1252.h"

namespace zn {
namespace {

TEST(Utf8ToCp1252, EveryByteComesBackFromItsUtf8) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        EXPECT_EQ(utf8NameToCp1252(cp1252ToUtf8(text)), text) << byte;
    }
}

TEST(Utf8ToCp1252, KnownCharacters) {
    EXPECT_EQ(utf8NameToCp1252("AA"), "AA");
    EXPECT_EQ(utf8NameToCp1252("\xC3\xB6"), "\xF6");      // o umlaut
    EXPECT_EQ(utf8NameToCp1252("\xE2\x82\xAC"), "\x80");  // euro sign
    EXPECT_EQ(utf8NameToCp1252(""), "");
}

TEST(Utf8ToCp1252, RefusesWhatIsNoUtf8OrOutsideTheCodePage) {
    for (const char* text : {
             "\xC4\x80",          // U+0100, not in the code page
             "\xF0\x9F\x98\x80",  // U+1F600
             "\xC3",              // cut short
             "\xC3\x41",          // no continuation byte
             "\xC0\x80",          // overlong
             "\xE0\x80\x80",      // overlong
             "\xED\xA0\x80",      // a surrogate
             "\xF4\x90\x80\x80",  // past U+10FFFF
             "\xFF",
             "\xF6",  // a Windows-1252 byte as it stands
         }) {
        EXPECT_EQ(utf8NameToCp1252(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace zn
