// The font family, cell heights and sizes, monochrome glyphs and the Windows-1252 mapping.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Canvas.h"
#include "platform/Cp1252.h"
#include "platform/Fonts.h"

namespace zn {
namespace {

class FontsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { fonts_ = std::make_unique<Fonts>(); }
    static void TearDownTestSuite() { fonts_.reset(); }
    static std::unique_ptr<Fonts> fonts_;
};

std::unique_ptr<Fonts> FontsTest::fonts_;

TEST_F(FontsTest, FindsOneOfTheTwoFamilies) {
    const std::string& family = fonts_->family();
    EXPECT_TRUE(family == "Liberation Sans" || family == "DejaVu Sans") << family;
    EXPECT_FALSE(fonts_->file().empty());
}

// Liberation Sans: Windows ascent 1854, descent 434 in 2048 units. At 12 ppem they scale to 11
// and 3, a 14-pixel cell; at 13 ppem to 12 and 3, too tall.
TEST_F(FontsTest, Height14IsTwelvePixelsPerEmForLiberationSans) {
    if (fonts_->family() != "Liberation Sans")
        GTEST_SKIP() << "metrics of Liberation Sans";
    FontSize& size = fonts_->forHeight(14);
    EXPECT_EQ(size.ppem(), 12);
    EXPECT_EQ(size.ascent(), 11);
    EXPECT_EQ(size.cellHeight(), 14);
    EXPECT_EQ(fonts_->forPpem(Fonts::kControlPpem).ascent(), 10);  // 1854 * 11 / 2048 = 9.96
}

TEST_F(FontsTest, CellsFitTheirHeight) {
    for (int height : {8, 11, 13, 14, 20, 40}) {
        FontSize& size = fonts_->forHeight(height);
        EXPECT_LE(size.cellHeight(), height) << height;
        EXPECT_GE(size.ascent(), 1) << height;
    }
    EXPECT_EQ(fonts_->forHeight(-11).ppem(), 11);  // a negative height asks for pixels per em
}

TEST_F(FontsTest, TextAtHeight14PaintsA14PixelCell) {
    Canvas canvas(*fonts_, 100, 60);
    canvas.Font.Height = 14;
    canvas.Brush.Color = clYellow;
    canvas.TextOut(10, 20, "x");
    const int w = canvas.TextWidth("x");
    ASSERT_GT(w, 0);
    // An "x" has no ink above its x-height nor below its baseline: the first and last rows of
    // the cell (y = 20 and 33) are all paper, the rows around the cell untouched.
    for (int x = 10; x < 10 + w; ++x) {
        EXPECT_EQ(canvas.Pixels(x, 19), clWhite) << x;
        EXPECT_EQ(canvas.Pixels(x, 20), clYellow) << x;
        EXPECT_EQ(canvas.Pixels(x, 33), clYellow) << x;
        EXPECT_EQ(canvas.Pixels(x, 34), clWhite) << x;
    }
}

// Only ink or paper: the edges of the glyphs are not blended.
TEST_F(FontsTest, GlyphsAreMonochrome) {
    Canvas canvas(*fonts_, 300, 40);
    canvas.Font.Height = 14;
    canvas.Font.Color = clBlue;
    canvas.Brush.Color = clYellow;
    const std::string text = "AaOo@&sw\xF6\xE4\xDF\x80";
    canvas.TextOut(2, 2, text);
    int ink = 0;
    for (int y = 2; y < 16; ++y) {
        for (int x = 2; x < 2 + canvas.TextWidth(text); ++x) {
            const TColor p = canvas.Pixels(x, y);
            ASSERT_TRUE(p == clBlue || p == clYellow) << x << "," << y;
            ink += p == clBlue;
        }
    }
    EXPECT_GT(ink, 100);
    for (unsigned char b : {0x41, 0x67, 0xF6, 0x80}) {
        for (std::uint8_t v : fonts_->forHeight(14).byte(b).ink)
            ASSERT_LE(v, 1);
    }
}

TEST_F(FontsTest, ByteGlyphsAreTheirCodePointsGlyphs) {
    FontSize& size = fonts_->forHeight(14);
    EXPECT_EQ(&size.byte(0x80), &size.glyph(U'\u20AC'));
    EXPECT_EQ(&size.byte('W'), &size.glyph(U'W'));
    EXPECT_GT(size.byte('W').advance, size.byte('i').advance);
}

// A fontconfig setup that knows no fonts: the error names the packages to install.
TEST(FontsMissingTest, NeitherFamilyGivesAClearError) {
    const std::string conf = ::testing::TempDir() + "zn-no-fonts.conf";
    {
        std::ofstream out(conf);
        out << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    const char* previous = std::getenv("FONTCONFIG_FILE");
    const std::string saved = previous ? previous : "";
    ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    std::string message;
    try {
        Fonts fonts;
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    if (previous) {
        ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    } else {
        ::unsetenv("FONTCONFIG_FILE");
    }
    std::remove(conf.c_str());
    EXPECT_NE(message.find("fonts-liberation"), std::string::npos) << message;
    EXPECT_NE(message.find("fonts-dejavu-core"), std::string::npos) << message;
}

TEST(Cp1252Test, BytesMapToUnicode) {
    struct Case {
        unsigned char byte;
        char32_t code;
    };
    const Case kCases[] = {
        {0x41, 0x41}, {0x80, 0x20AC}, {0x8A, 0x0160}, {0x92, 0x2019}, {0x9F, 0x0178},
        {0x81, 0x81}, {0x8D, 0x8D},   {0x8F, 0x8F},   {0x90, 0x90},   {0x9D, 0x9D},
        {0xA0, 0xA0}, {0xDF, 0xDF},   {0xE4, 0xE4},   {0xF6, 0xF6},   {0xFF, 0xFF},
    };
    for (const Case& k : kCases) {
        EXPECT_EQ(static_cast<unsigned>(cp1252ToUnicode(k.byte)), static_cast<unsigned>(k.code))
            << std::hex << int{k.byte};
    }
}

TEST(Cp1252Test, Utf8ForCaptions) {
    EXPECT_EQ(cp1252ToUtf8("Alzheimer-Demenz"), "Alzheimer-Demenz");
    EXPECT_EQ(cp1252ToUtf8("Logfile \xF6"
                           "ffnen"),
              "Logfile \xC3\xB6"
              "ffnen");
    EXPECT_EQ(cp1252ToUtf8("schlie\xDF"
                           "en"),
              "schlie\xC3\x9F"
              "en");
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(cp1252ToUtf8(std::string("\0\x81", 2)), std::string("\0\xC2\x81", 3));
}

}  // namespace
}  // namespace zn
