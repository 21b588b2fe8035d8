// Typed UTF-8 to Windows-1252: the bytes the handlers get, and what is dropped.
#include <gtest/gtest.h>

#include <string>

#include "platform/TextInput.h"

namespace zn {
namespace {

TEST(TextInput, TypedTextBecomesWindows1252) {
    const struct {
        std::string utf8;
        std::string cp1252;
    } cases[] = {
        {"u", "u"},
        {" ", " "},
        {"\xC3\xA4\xC3\x9F", "\xE4\xDF"},  // ä ß
        {"\xE2\x82\xAC", "\x80"},          // € lives at 0x80
        {"\xE2\x80\x9E", "\x84"},          // „
        {"\xCE\xA9", ""},                  // Ω has no byte
        {"\xF0\x9F\x98\x80", ""},          // an emoji neither
        {"a\xC3", "a"},                    // cut off inside a character
        {"\xC3(", "("},                    // a lead byte without its follower
        {"\x80q", "q"},                    // a follower without its lead
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

}  // namespace
}  // namespace zn
