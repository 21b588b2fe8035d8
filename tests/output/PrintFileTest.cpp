// The printer raster and its bitmap variant, read back byte for byte from small canvases: the
// row width, the bit pairs, the printed rows, tiny and hostile window sizes, and failures.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

#include "output/OutputFixtures.h"
#include "output/PrintFile.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"

namespace zn {
namespace {

using test::readBytes;
using namespace std::string_literals;

const std::string kSetup =
    "\x1B"
    "E\x1B&l26a0o6D\x1B&1l60P\x1B&l0L\x1B"
    "9\x1B&l1E\x1B*r0A\x1B*r2Q\x1B*t300R";
const std::string kEnd =
    "\x1B*rB\x1B"
    "E";

class PrintFixture : public test::InTempFolder {
  protected:
    void SetUp() override {
        InTempFolder::SetUp();
        canvas.fillRect(Rect{0, 0, canvas.width(), canvas.height()}, clWhite);
    }
    void dot(int x, int y, TColor colour) { canvas.fillRect(Rect{x, y, x + 1, y + 1}, colour); }

    Fonts fonts;
    Canvas canvas{fonts, 100, 100};
    Settings settings;  // topMargin 20, bitmapPrint off
};

using PrintFile = PrintFixture;

TEST_F(PrintFile, SetupIsFortyEightBytes) {
    EXPECT_EQ(kSetup.size(), 48u);
}

TEST_F(PrintFile, RowOfEightPixelsGivesTwoBytesOfBitPairsTwice) {
    const TColor row[8] = {clWhite, clBlack, clBlack, clWhite, clRed, clWhite, clWhite, clLime};
    for (int x = 0; x < 8; ++x) {
        dot(x, 20, row[x]);
    }
    // Above the first printed row: must not show up anywhere.
    canvas.fillRect(Rect{0, 0, 100, 20}, clBlack);
    const std::string printed = "\x1B*b2W\x3C\xC3";
    for (int width = 19; width <= 22; ++width) {
        // Height 48 prints the single row y = 20.
        writePrintFile(canvas, width, 48, settings);
        EXPECT_EQ(readBytes("bild.pcl"), kSetup + printed + printed + kEnd) << "width " << width;
    }
}

TEST_F(PrintFile, OutsideTheClientAreaPrintsBlack) {
    Canvas narrow{fonts, 4, 100};
    narrow.fillRect(Rect{0, 0, 4, 100}, clWhite);
    // Height 49 prints y = 20 and 21; columns 4 to 7 lie outside the 4 pixels of the client area.
    writePrintFile(narrow, 20, 49, settings);
    const std::string printed = "\x1B*b2W\x00\xFF"s;
    const std::string rows = std::string(printed) + printed;
    ASSERT_EQ(printed.size(), 7u);
    EXPECT_EQ(readBytes("bild.pcl"), kSetup + rows + rows + kEnd);
}

TEST_F(PrintFile, Width1032Gives255BytesARow) {
    writePrintFile(canvas, 1032, 48, settings);
    const std::string file = readBytes("bild.pcl");
    const std::string command = "\x1B*b255W";
    ASSERT_EQ(file.size(), 48 + 2 * (command.size() + 255) + 6);
    EXPECT_EQ(file.substr(48, command.size()), command);
    // The canvas is 100 wide: bytes 0 to 24 cover white pixels, the rest lies outside it.
    EXPECT_EQ(file.substr(48 + command.size(), 25), std::string(25, '\0'));
    EXPECT_EQ(file.substr(48 + command.size() + 25, 230), std::string(230, '\xFF'));
}

TEST_F(PrintFile, NoRowsBelowTheTopMarginGivesSetupAndEndOnly) {
    for (const int height : {47, 20, 0, -5, INT_MIN}) {
        writePrintFile(canvas, 800, height, settings);
        EXPECT_EQ(readBytes("bild.pcl"), kSetup + kEnd) << "height " << height;
    }
    writePrintFile(canvas, INT_MAX, 47, settings);
    EXPECT_EQ(readBytes("bild.pcl").size(), 54u);
}

struct SizeCase {
    int width;
    int height;
    std::size_t bytes;
};

// 48 + rows × 2 × (ESC * b W + the digits of N + N) + 6, worked out by hand.
constexpr SizeCase kSizes[] = {
    {19, 48, 68},      // N = 2, one row
    {1032, 60, 6866},  // N = 255, 13 rows
    {100, 200, 8622},  // N = 22, 153 rows
    {14, 50, 90},      // N = Trunc(-1 / 4) + 1 = 1, 3 rows
    {11, 50, 84},      // N = 0: the command alone, 3 rows
    {3, 50, 90},       // N = -2: the command with its sign, 3 rows
};

TEST_F(PrintFile, TotalSizeFollowsRowsAndRowWidth) {
    for (const SizeCase& c : kSizes) {
        writePrintFile(canvas, c.width, c.height, settings);
        EXPECT_EQ(std::filesystem::file_size("bild.pcl"), c.bytes) << c.width << " x " << c.height;
    }
    writePrintFile(canvas, 3, 48, settings);
    EXPECT_EQ(readBytes("bild.pcl"), kSetup + "\x1B*b-2W\x1B*b-2W" + kEnd);
}

TEST_F(PrintFile, SecondRunLeavesOnlyTheSecondFile) {
    writePrintFile(canvas, 1032, 200, settings);
    writePrintFile(canvas, 19, 48, settings);
    EXPECT_EQ(std::filesystem::file_size("bild.pcl"), 68u);
}

TEST_F(PrintFile, ChoiceFollowsBitmapPrint) {
    writePrint(canvas, 47, 50, settings);
    EXPECT_TRUE(std::filesystem::exists("bild.pcl"));
    EXPECT_FALSE(std::filesystem::exists("bild.bmp"));
    std::filesystem::remove("bild.pcl");
    settings.bitmapPrint = true;
    writePrint(canvas, 47, 50, settings);
    EXPECT_TRUE(std::filesystem::exists("bild.bmp"));
    EXPECT_FALSE(std::filesystem::exists("bild.pcl"));
}

std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    }
    return value;
}

std::uint32_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

using BitmapFile = PrintFixture;

TEST_F(BitmapFile, HeaderGivesTheSizesOfTheDrawingArea) {
    // w = 16 × Trunc(32 / 16) = 32, h = 50 - 46 = 4.
    writeBitmapFile(canvas, 47, 50);
    const std::string file = readBytes("bild.bmp");
    ASSERT_EQ(file.size(), 54u + 3 * 32 * 4);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(le32(file, 2), 54u + 3 * 32 * 4);
    EXPECT_EQ(le32(file, 6), 0u);
    EXPECT_EQ(le32(file, 10), 54u);
    EXPECT_EQ(le32(file, 14), 40u);
    EXPECT_EQ(le32(file, 18), 32u);
    EXPECT_EQ(le32(file, 22), 4u);
    EXPECT_EQ(le16(file, 26), 1u);
    EXPECT_EQ(le16(file, 28), 24u);
    EXPECT_EQ(file.substr(30, 24), std::string(24, '\0'));
}

TEST_F(BitmapFile, RowsRunFromTheBottomWithTheFiveColours) {
    const TColor row[8] = {clSilver, clBlue, clYellow, clRed, clLime, clWhite, clBlack, clSilver};
    for (int x = 0; x < 8; ++x) {
        dot(x, 22, row[x]);
    }
    dot(0, 19, clBlue);
    dot(0, 18, clBlack);  // above the image
    dot(0, 23, clBlack);  // below it
    writeBitmapFile(canvas, 47, 50);
    const std::string file = readBytes("bild.bmp");
    ASSERT_EQ(file.size(), 54u + 4 * 96);
    // y = 22 comes first; silver before any of the five colours takes white, yellow repeats blue.
    const std::string first =
        "\xFF\xFF\xFF"
        "\xFF\x00\x00"
        "\xFF\x00\x00"
        "\x00\x00\xFF"
        "\x00\xFF\x00"
        "\xFF\xFF\xFF"
        "\x00\x00\x00"
        "\x00\x00\x00"s;
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(file.substr(54, 24), first);
    EXPECT_EQ(file.substr(54 + 24, 72), std::string(72, '\xFF'));
    EXPECT_EQ(file.substr(54 + 96, 2 * 96), std::string(2 * 96, '\xFF'));
    // y = 19 is the last row.
    EXPECT_EQ(file.substr(54 + 3 * 96, 3), "\xFF\x00\x00"s);
}

struct TinyCase {
    int width;
    int height;
    std::uint32_t w;
    std::uint32_t h;
};

constexpr TinyCase kTiny[] = {
    {47, 46, 32, 0},
    {47, 10, 32, 0},
    {30, 200, 0, 154},
    {0, 200, 0, 154},
    {-100, 200, 0, 154},
    {-100, -100, 0, 0},
    {INT_MIN, INT_MAX, 0, INT_MAX - 46},
};

TEST_F(BitmapFile, TinyWindowsGiveAnEmptyImage) {
    for (const TinyCase& c : kTiny) {
        writeBitmapFile(canvas, c.width, c.height);
        const std::string file = readBytes("bild.bmp");
        ASSERT_EQ(file.size(), 54u) << c.width << " x " << c.height;
        EXPECT_EQ(le32(file, 2), 54u);
        EXPECT_EQ(le32(file, 18), c.w);
        EXPECT_EQ(le32(file, 22), c.h);
    }
}

// Both writers, each failing in the two ways a location can fail.
struct Writer {
    const char* name;
    void (*write)(const Canvas&, const Settings&, const std::string&);
};

const Writer kWriters[] = {
    {"bild.pcl", [](const Canvas& c, const Settings& s,
                    const std::string& path) { writePrintFile(c, 100, 200, s, path); }},
    {"bild.bmp", [](const Canvas& c, const Settings&,
                    const std::string& path) { writeBitmapFile(c, 100, 200, path); }},
};

// The writer fails with an error that names the file and gives a reason.
void expectErrorNaming(const Writer& writer, const Canvas& canvas, const Settings& settings,
                       const std::string& path) {
    try {
        writer.write(canvas, settings, path);
        ADD_FAILURE() << "no error for " << path;
    } catch (const IoError& error) {
        EXPECT_EQ(error.file(), path);
        EXPECT_FALSE(error.reason().empty());
    }
}

TEST_F(PrintFile, MissingFolderThrowsNamingTheFile) {
    for (const Writer& writer : kWriters) {
        const std::string path = std::string("no-such-folder/") + writer.name;
        expectErrorNaming(writer, canvas, settings, path);
    }
}

TEST_F(PrintFile, FullDiskThrowsAndLeavesThePreviousFile) {
    const std::string folder = fullFolderWith({{"bild.pcl", "old pcl"}, {"bild.bmp", "old bmp"}});
    if (folder.empty()) {
        GTEST_SKIP() << "no tmpfs can be mounted here to stand for a full disk";
    }
    for (const Writer& writer : kWriters) {
        const std::string path = folder + "/" + writer.name;
        const std::string old = readBytes(path);
        expectErrorNaming(writer, canvas, settings, path);
        EXPECT_EQ(readBytes(path), old);
    }
}

}  // namespace
}  // namespace zn
