// The figures for a report and the window's snapshots: formats by extension, the axes and marks
// of each figure found in its pixels, the binned raster's note, the refused requests, and the
// snapshot pictures against the window's own.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "figures/Figure.h"
#include "figures/FigureRequests.h"
#include "figures/PotentialPlot.h"
#include "figures/PotentialSeries.h"
#include "figures/RasterPlot.h"
#include "figures/Snapshots.h"
#include "model/BuiltinNetwork.h"
#include "model/generate/NetworkGenerator.h"
#include "sim/Simulation.h"
#include "support/BatchFixture.h"
#include "support/CaseNames.h"

namespace zn::test {
namespace {

using batch::FigureFormat;

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xFF0000;  // 0xRRGGBB as read back
constexpr std::uint32_t lime = 0x00FF00;
constexpr std::uint32_t blue = 0x0000FF;

// A PNG read back through libpng as 0xRRGGBB words.
struct Picture {
    // Stays 0 by 0 if the PNG could not be read.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // Rows lie one after the other from the top. There is no range check, so callers keep x and y
    // inside the picture.
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // Counts exact matches in a rectangle that includes x1 and y1 but not x2 and y2, like the
    // areas that findAxes gives.
    int count(std::uint32_t colour, int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += at(x, y) == colour;
        return n;
    }
    // Pixels whose every channel lies within 48 of the colour's: a smoothed line's middle.
    int countNear(std::uint32_t colour, int x1, int y1, int x2, int y2) const {
        const auto channel = [](std::uint32_t word, int shift) {
            return static_cast<int>((word >> shift) & 0xFF);
        };
        int n = 0;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) {
                // One channel too far off rules the pixel out. For blue, 0x3030CF is still near,
                // with 48 off in all three channels, and 0x4000FF is not, with 64 off in red.
                bool near = true;
                for (int shift : {0, 8, 16})
                    near =
                        near && std::abs(channel(at(x, y), shift) - channel(colour, shift)) <= 48;
                n += near;
            }
        }
        return n;
    }
};

// Returns an empty picture when the bytes are no readable PNG. findAxes then finds no axis, so a
// test that asserts on axes.left stops there instead of reading pixels.
Picture readPng(const std::string& bytes) {
    png_image image;
    // libpng's simplified interface wants the structure zeroed and its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return picture;
    // Set between the two calls: the first has filled in the picture's own format, and this asks
    // for three bytes a pixel instead. PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which lets the loop below walk the
    // bytes in threes.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (std::size_t k = 0; k + 2 < rgb.size(); k += 3)
        picture.pixels.push_back(static_cast<std::uint32_t>(rgb[k]) << 16 |
                                 static_cast<std::uint32_t>(rgb[k + 1]) << 8 | rgb[k + 2]);
    return picture;
}

// The plot area a y axis and an x axis meet at: the longest vertical black line of the picture
// and the black line that runs right from its foot.
struct Axes {
    int left = -1;   // the y axis' column
    int top = 0;     // its first row
    int bottom = 0;  // the x axis' row
    int right = 0;   // one past the x axis' last column
};

// Goes through the picture column by column for the longest unbroken vertical run of black, then
// follows the row of its last pixel to the right. This works as long as no other black line in the
// figure is taller than the y axis.
Axes findAxes(const Picture& picture) {
    Axes axes;
    int longest = 0;
    for (int x = 0; x < picture.width; ++x) {
        for (int y = 0, run = 0; y < picture.height; ++y) {
            // Starts at 0 in each column and falls back to 0 at a pixel that is not black, so
            // pieces with gaps do not add up.
            run = picture.at(x, y) == black ? run + 1 : 0;
            // Strictly longer, so of several columns with equal runs the leftmost is kept.
            if (run > longest) {
                longest = run;
                // The run ends in row y, so it began at y - run + 1: 80 pixels ending in row 99
                // began in row 20. A later, longer run overwrites this.
                axes = {x, y - run + 1, y, 0};
            }
        }
    }
    // No black pixel at all; left stays at -1, which the tests check for before they use the rest.
    if (axes.left < 0)
        return axes;
    axes.right = axes.left;
    while (axes.right < picture.width && picture.at(axes.right, axes.bottom) == black)
        ++axes.right;
    return axes;
}

// Groups of touching pixels of one colour, as a firing's disc makes one.
int blobs(const Picture& picture, std::uint32_t colour, const Axes& area) {
    // A flood fill from each pixel of the colour that no earlier group has taken. The marks cover
    // the whole picture and not just the area, because a group may reach beyond it.
    std::vector<bool> seen(picture.pixels.size(), false);
    int found = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        // Starts to the right of the y axis and above the x axis. A disc that lies partly over an
        // axis still counts once, through its part inside.
        for (int x = area.left + 1; x < area.right; ++x) {
            const auto index = [&](int px, int py) {
                return static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.width) +
                       static_cast<std::size_t>(px);
            };
            if (picture.at(x, y) != colour || seen[index(x, y)])
                continue;
            ++found;
            std::vector<std::pair<int, int>> open = {{x, y}};
            // Marked when it is put on the stack, not when it is taken off; otherwise a pixel with
            // several neighbours in the group would be stacked more than once.
            seen[index(x, y)] = true;
            while (!open.empty()) {
                const auto [px, py] = open.back();
                open.pop_back();
                // Neighbours share a side. Pixels that touch at a corner alone belong to different
                // groups.
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx;
                    const int ny = py + dy;
                    // The bounds come first, since the index and at() are valid just inside the
                    // picture.
                    if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height ||
                        seen[index(nx, ny)] || picture.at(nx, ny) != colour)
                        continue;
                    seen[index(nx, ny)] = true;
                    open.push_back({nx, ny});
                }
            }
        }
    }
    return found;
}

// The black dashes of a row: a dashed threshold line has many, an axis one.
int dashes(const Picture& picture, int y, int x1, int x2) {
    int n = 0;
    // Counts the pixels where a black run begins. At x1 a run counts as begun whatever lies to its
    // left: callers pass the column beside the y axis, whose own black must not hide a dash that
    // starts there.
    for (int x = x1; x < x2; ++x)
        n += picture.at(x, y) == black && (x == x1 || picture.at(x - 1, y) != black);
    return n;
}

// What follows the last dot of the file name decides, in either case of letters. A dot in a
// folder's name does not count, and "r.png.txt" is no picture.
TEST(FigureFormat, TheExtensionPicksTheFormat) {
    const struct {
        const char* path;
        std::optional<FigureFormat> format;
    } cases[] = {{"r.png", FigureFormat::png}, {"out/r.svg", FigureFormat::svg},
                 {"R.PDF", FigureFormat::pdf}, {"a.b.Svg", FigureFormat::svg},
                 {"r.jpg", std::nullopt},      {"raster", std::nullopt},
                 {"pics.png/r", std::nullopt}, {"-", std::nullopt},
                 {"r.png.txt", std::nullopt},  {"r.", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(batch::figureFormatOf(c.path), c.format) << c.path;
}

// A run of the built-in network with the recorders of both figures.
struct RecordedRun : SimulationHooks {
    // Sets up and runs the given number of cycles, with 0 leaving the recorders without data. The
    // schedule is used twice, for the simulation and for the raster, so it is not moved as the
    // description is.
    explicit RecordedRun(std::int32_t cycles, Text description = networkText(),
                         Text schedule = scheduleText())
        : simulation(*this, std::move(description), schedule) {
        observers.watch(simulation);
        simulation.initialise();
        simulation.settings.speed = -1;
        // Made after initialise, as the recorders are set up from the simulation's network; AA,
        // for one, is looked up there by name. Both are added before the first cycle, so that none
        // is missed.
        raster = std::make_unique<batch::RasterPlot>(simulation, schedule);
        observers.add(*raster);
        aa = simulation.network.findCell("AA");
        plot = std::make_unique<batch::PotentialPlot>(std::vector<const TZelle*>{aa});
        observers.add(*plot);
        for (std::int32_t k = 0; k < cycles; ++k)
            simulation.singleCycle();
    }
    // The simulation calls these hooks as it runs, and they pass its steps on to both recorders.
    void logStep() override { observers.cycleStarting(); }
    void cellFired(TZelle& cell) override { observers.cellFired(cell); }
    void cycleDone() override { observers.cycleDone(); }

    // Declared before the simulation, so it is constructed before the object that calls the hooks
    // and destroyed after it.
    batch::Observers observers;
    Simulation simulation;
    const TZelle* aa = nullptr;
    std::unique_ptr<batch::RasterPlot> raster;
    std::unique_ptr<batch::PotentialPlot> plot;
};

std::string rendered(const batch::Figure& figure, FigureFormat format) {
    const std::vector<std::uint8_t> bytes = batch::renderFigure(figure, format);
    return std::string(bytes.begin(), bytes.end());
}

// Looks at the leading bytes by which programs tell the formats apart, for both kinds of figure.
TEST(Figures, EachFormatHasItsOwnSignature) {
    const RecordedRun run(30);
    for (const auto& figure : {run.raster->figure(), run.plot->figure()}) {
        EXPECT_EQ(rendered(*figure, FigureFormat::png).substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(rendered(*figure, FigureFormat::pdf).substr(0, 5), "%PDF-");
        const std::string svg = rendered(*figure, FigureFormat::svg);
        // The root element may follow an XML declaration or a comment, so it is sought near the
        // start and not at it.
        EXPECT_NE(svg.substr(0, 200).find("<svg"), std::string::npos);
        EXPECT_NE(svg.find("</svg>"), std::string::npos);
    }
}

// With no cycle run there is no range of data to scale by, which must not make the plot collapse.
TEST(PotentialPlot, AFigureWithoutDataStillHasItsAxesAndThreshold) {
    const RecordedRun run(0);
    const Picture picture = readPng(rendered(*run.plot->figure(), FigureFormat::png));
    const Axes axes = findAxes(picture);
    ASSERT_GE(axes.left, 0);
    EXPECT_GE(axes.bottom - axes.top, 80);
    EXPECT_GE(axes.right - axes.left, picture.width / 2);
    EXPECT_EQ(picture.countNear(blue, axes.left + 1, axes.top, axes.right, axes.bottom), 0);
    EXPECT_EQ(picture.countNear(red, axes.left + 1, axes.top, axes.right, axes.bottom), 0);
    int dashedRows = 0;
    // A row with 20 or more separate black pieces is taken for the dashed threshold; the solid
    // axis would make a single piece.
    for (int y = axes.top; y < axes.bottom; ++y)
        dashedRows += dashes(picture, y, axes.left + 1, axes.right) >= 20;
    EXPECT_GE(dashedRows, 1) << "the threshold";
}

TEST(PotentialPlot, OneCellsPotentialFiringsAndRefractorySpans) {
    const RecordedRun run(30);
    // AA: stimulated to s + 10 = 60 in cycle 0, fires in cycle 1 (refractory after cycles 1 to
    // 4 with r = 4); its own synapse (55, delay 18) delivers in cycle 19, so it fires in 20.
    const batch::PotentialSeries& series = run.plot->panels().at(0).series;
    ASSERT_EQ(series.cycles(), 30);
    // With one cycle to a bucket, the bucket's index is the cycle, which the checks below rely on.
    ASSERT_EQ(series.cyclesPerBucket(), 1);
    const std::vector<batch::PotentialBucket>& buckets = series.buckets();
    EXPECT_EQ(buckets[0].high, 60.0);
    EXPECT_EQ(buckets[19].high, 55.0);
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        EXPECT_EQ(buckets[k].fired, k == 1 || k == 20) << k;
        // With r = 4, a firing in cycle 1 counts for the cycles 1, 2, 3 and 4, and one in cycle 20
        // for 20 to 23.
        EXPECT_EQ(buckets[k].refractory != 0, (k >= 1 && k <= 4) || (k >= 20 && k <= 23)) << k;
    }

    const Picture picture = readPng(rendered(*run.plot->figure(), FigureFormat::png));
    const Axes axes = findAxes(picture);
    ASSERT_GE(axes.left, 0);
    EXPECT_GE(axes.right - axes.left, picture.width / 2);
    // Compared with a tolerance, because smoothing blends the line's edges with the background.
    EXPECT_GT(picture.countNear(blue, axes.left + 1, axes.top, axes.right, axes.bottom), 100);
    EXPECT_EQ(blobs(picture, red, axes), 2) << "two firings";
    // Lime marks the refractory spans.
    EXPECT_GT(picture.count(lime, axes.left + 1, axes.top, axes.right, axes.bottom), 50);
    // Nothing of the potential lies left of the y axis or below the x axis.
    EXPECT_EQ(picture.countNear(blue, 0, axes.top, axes.left, axes.bottom), 0);
    EXPECT_EQ(picture.countNear(blue, 0, axes.bottom + 1, picture.width, picture.height), 0);
    EXPECT_EQ(run.plot->figure()->note(), "");
}

// The series keeps a bounded number of buckets however long the run is. Twice the maximum fills
// all of them at two cycles each; the one further value forces another merge, to four cycles each,
// leaving half the buckets full and one just begun.
TEST(PotentialSeries, BucketsMergeInPairsWhenTheyRunOut) {
    batch::PotentialSeries series;
    const std::int64_t cycles = 2 * batch::PotentialSeries::maxBuckets;
    for (std::int64_t k = 0; k < cycles; ++k)
        series.add(static_cast<double>(k), k % 4 == 0, k == 5);
    series.add(std::numeric_limits<double>::quiet_NaN(), false, false);
    EXPECT_EQ(series.cycles(), cycles + 1);
    EXPECT_EQ(series.cyclesPerBucket(), 4);
    const std::vector<batch::PotentialBucket>& buckets = series.buckets();
    ASSERT_EQ(buckets.size(), batch::PotentialSeries::maxBuckets / 2 + 1);
    // Bucket 1 holds cycles 4 to 7.
    EXPECT_EQ(buckets[1].low, 4.0);
    EXPECT_EQ(buckets[1].high, 7.0);
    // The mean of 4, 5, 6 and 7. Merging must weigh the cycles alike.
    EXPECT_EQ(buckets[1].mean(), 5.5);
    // Counts cycles, and of 4 to 7 only 4 was added as refractory; the firing was in cycle 5.
    EXPECT_EQ(buckets[1].refractory, 1);
    EXPECT_TRUE(buckets[1].fired);
    EXPECT_FALSE(buckets[2].fired);
    // The last cycle's potential was no number: a bucket without a value.
    EXPECT_FALSE(buckets.back().hasValue());
}

TEST(Raster, ItsAxesAndRedFiringsInThePixels) {
    const RecordedRun run(30);
    EXPECT_EQ(run.raster->figure()->note(), "");
    const Picture picture = readPng(rendered(*run.raster->figure(), FigureFormat::png));
    const Axes axes = findAxes(picture);
    ASSERT_GE(axes.left, 0);
    // The built-in network has 73 cells, and the raster gives each at least 14 pixel rows, 1022 in
    // all.
    EXPECT_GE(axes.bottom - axes.top, 73 * 14);
    EXPECT_GE(axes.right - axes.left, 600);
    // Firings in cycles 0 to 29: AA at 1 and 20, st at 11, and what those set off.
    EXPECT_EQ(blobs(picture, red, axes), static_cast<int>(run.raster->firings().size()));
    EXPECT_GE(run.raster->firings().size(), 3u);
}

TEST(Raster, ABinnedRasterSaysSoUnderItsTitle) {
    // 60 copies: 4380 cells, more than the 4200 pixel rows the raster grows to.
    const RecordedRun binned(3, batch::makeNetwork(60), batch::makeSchedule(60));
    const std::unique_ptr<batch::Figure> figure = binned.raster->figure();
    // 4380 cells on 4200 rows is more than one cell to a row, so some rows must take two.
    EXPECT_NE(figure->note().find("rows binned: up to 2 cells share a pixel row"),
              std::string::npos)
        << figure->note();
    EXPECT_NE(figure->note().find("names sampled"), std::string::npos) << figure->note();
    const Picture picture = readPng(rendered(*figure, FigureFormat::png));
    const Axes axes = findAxes(picture);
    ASSERT_GE(axes.left, 0);
    // The height stops at its limit instead of growing with the number of cells.
    EXPECT_EQ(axes.bottom - axes.top, 4200);
    EXPECT_GT(picture.count(red, axes.left + 1, axes.top, axes.right, axes.bottom), 0);

    // The note is a line of text between the title and the plot, which the unbinned raster of
    // the same height above its plot leaves empty.
    const auto inked = [](const Picture& p, int y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.at(x, y) != 0xFFFFFF)
                return true;
        }
        return false;
    };
    const RecordedRun plain(3);
    const Picture unbinned = readPng(rendered(*plain.raster->figure(), FigureFormat::png));
    const Axes plainAxes = findAxes(unbinned);
    int notePixelRows = 0;
    // Looks at the band between the title's rows at the top and the labels close above the plot.
    // Both pictures are measured from their own axes, as their plots differ in height.
    for (int y = 22; y < axes.top - 12; ++y)
        notePixelRows += inked(picture, y);
    // Six rows with ink are about the least that a line of text takes up; a stray pixel or a thin
    // line would not be enough.
    EXPECT_GE(notePixelRows, 6);
    for (int y = 22; y < plainAxes.top - 12; ++y)
        EXPECT_FALSE(inked(unbinned, y)) << y;
}

class FigureOptions : public BatchTest {};

// The extension is given once in capitals, and the files keep the names they were given.
TEST_F(FigureOptions, FilesComeInTheFormatOfTheirExtension) {
    const BatchResult result = run({"--no-pacing", "--cycles", "30", "--raster", "r.SVG", "--plot",
                                    "p.pdf", "--plot-cells", "AA,st"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(readBytes("r.SVG").substr(0, 200).find("<svg"), std::string::npos);
    EXPECT_EQ(readBytes("p.pdf").substr(0, 5), "%PDF-");
    ASSERT_EQ(run({"--no-pacing", "--cycles", "30", "--raster", "r.png"}).status, 0);
    EXPECT_EQ(readBytes("r.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(FigureOptions, HelpShowsEachWithAnExample) {
    const std::string help = run({"--help"}).out;
    for (const char* option : {"--raster", "--plot", "--plot-cells", "--snapshots"}) {
        // The space after the option matters: without it "--plot-cells" would also pass for
        // "--plot".
        EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
        EXPECT_NE(help.find(std::string("e.g. ") + option + " "), std::string::npos) << option;
    }
}

// Arguments that must be refused, with the whole message expected on the error output.
struct RefusedRequest {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
    friend void PrintTo(const RefusedRequest& r, std::ostream* os) { *os << r.name; }
};

// BatchTest is a test class already, so the parameter comes through WithParamInterface;
// TestWithParam would bring in the test base a second time.
class RefusedRequests : public BatchTest, public ::testing::WithParamInterface<RefusedRequest> {};

// Each is refused before the run starts: not even the spikes file is written.
TEST_P(RefusedRequests, BeforeTheRunStarts) {
    // Asks for a spikes file as well, so a refusal that came too late would leave a trace in the
    // folder.
    std::vector<std::string> arguments = {"--no-pacing", "--spikes", "s.csv"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const BatchResult result = run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, GetParam().message);
    // The fixture's working folder has to be as empty as before, which covers the figures and
    // snapshots too.
    EXPECT_TRUE(std::filesystem::is_empty(".")) << "files were written";
}

// The messages name the option and the value at fault. Of several cells, the missing ones alone
// are listed, in the order given: XYZ and Q, but not AA or st.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRequests,
    ::testing::Values(
        RefusedRequest{"RasterOfAnUnknownFormat",
                       {"--raster", "r.jpg"},
                       "zellnetz-batch: --raster: 'r.jpg' ends in none of .png, .svg, .pdf (the "
                       "extension picks the format) (see --help)\n"},
        RefusedRequest{"PlotWithoutAnExtension",
                       {"--plot", "plot", "--plot-cells", "AA"},
                       "zellnetz-batch: --plot: 'plot' ends in none of .png, .svg, .pdf (the "
                       "extension picks the format) (see --help)\n"},
        RefusedRequest{"PlotWithoutCells",
                       {"--plot", "p.png"},
                       "zellnetz-batch: --plot requires --plot-cells (see --help)\n"},
        RefusedRequest{"CellsWithoutAPlot",
                       {"--plot-cells", "AA"},
                       "zellnetz-batch: --plot-cells requires --plot (see --help)\n"},
        RefusedRequest{"PlotOfMissingCells",
                       {"--plot", "p.png", "--plot-cells", "AA,XYZ,st,Q"},
                       "zellnetz-batch: --plot-cells: no cell is named 'XYZ', 'Q'\n"},
        RefusedRequest{"SnapshotsInAMissingFolder",
                       {"--snapshots", "no/pictures"},
                       "zellnetz-batch: cannot write no/pictures (--snapshots): folder no: No such "
                       "file or directory\n"},
        RefusedRequest{
            "SnapshotsInAFile",
            {"--snapshots", "/dev/null"},
            "zellnetz-batch: cannot write /dev/null (--snapshots): it is not a folder\n"}),
    CaseName());

// Numbers are padded to four digits, so names sort by cycle up to 9999; a longer number is written
// in full and not cut.
TEST(Snapshots, NamesSortByCycle) {
    const struct {
        std::int32_t cycle;
        const char* name;
    } cases[] = {{0, "cycle-0000.png"},
                 {42, "cycle-0042.png"},
                 {1000, "cycle-1000.png"},
                 {123456, "cycle-123456.png"}};
    for (const auto& c : cases)
        EXPECT_EQ(batch::snapshotName(c.cycle), c.name);
}

// A stop mark at 20, and one at 40 right before the end.
class SnapshotRuns : public BatchTest {
  protected:
    // The base class sets up first, before a file is written through it.
    void SetUp() override {
        BatchTest::SetUp();
        writeBytes("sched.txt", "AA 5 *** 20 st 30 *** 40 . \n");
    }
    // Sorted, because a directory is listed in no particular order.
    static std::vector<std::string> files(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The stops are in cycles 20 and 40, and a picture shows the window with that cycle done. As
// cycles count from 0, the runs to compare with take 21 and 41 cycles.
TEST_F(SnapshotRuns, OnePictureOfTheWindowAtEachStop) {
    BatchResult result = run({"--no-pacing", "--schedule", "sched.txt", "--snapshots", "pics"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(files("pics"), (std::vector<std::string>{"cycle-0020.png", "cycle-0040.png"}));
    // The window as --png draws it after the cycles up to each stop.
    ASSERT_EQ(run({"--no-pacing", "--schedule", "sched.txt", "--cycles", "21", "--png", "w20.png"})
                  .status,
              0);
    // Compared byte by byte: the snapshot and the picture of --png must agree down to their
    // encoding.
    EXPECT_EQ(readBytes("pics/cycle-0020.png"), readBytes("w20.png"));
    ASSERT_EQ(run({"--no-pacing", "--schedule", "sched.txt", "--cycles", "41", "--png", "w40.png"})
                  .status,
              0);
    EXPECT_EQ(readBytes("pics/cycle-0040.png"), readBytes("w40.png"));

    // Single cycles past the end stop at the same marks, into a folder that already exists.
    std::filesystem::create_directory("single");
    // A cycle count takes the run beyond the schedule's end at 40, and the 19 cycles after it must
    // add no picture.
    result =
        run({"--no-pacing", "--schedule", "sched.txt", "--cycles", "60", "--snapshots", "single/"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(files("single"), files("pics"));
    EXPECT_EQ(readBytes("single/cycle-0020.png"), readBytes("pics/cycle-0020.png"));
}

// This schedule has no stop mark. Its last entry is in cycle 30, where the schedule ends, and that
// gives the one picture.
TEST_F(SnapshotRuns, TheEndOfTheScheduleIsAStopToo) {
    writeBytes("ends.txt", "AA 5 st 30 . \n");
    const BatchResult result =
        run({"--no-pacing", "--schedule", "ends.txt", "--snapshots", "pics"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(files("pics"), (std::vector<std::string>{"cycle-0030.png"}));
}

}  // namespace
}  // namespace zn::test
