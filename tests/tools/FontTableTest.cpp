// The page's glyph table is what the native font code draws today: baked again, it must come out
// byte for byte as the table in the repository, so a changed font package cannot slip by.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/Fonts.h"
#include "tools/FontBaker.h"

namespace zn {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FontTable, BakedAgainItEqualsTheTableInTheRepository) {
    Fonts fonts;
    const std::string table = fileText(ZN_FONT_TABLE);
    ASSERT_FALSE(table.empty()) << ZN_FONT_TABLE;
    EXPECT_TRUE(bakeFontTable(fonts, bakedSizes(fonts)) == table)
        << "the glyphs of " << fonts.family()
        << " differ from the page's table: run `make web-fonts` and commit the table";
}

}  // namespace
}  // namespace zn
