// The PNG encoder read back through libpng, and what the raster plot records of the built-in
// run.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "figures/PngFile.h"
#include "figures/RasterPlot.h"
#include "model/BuiltinNetwork.h"
#include "sim/Simulation.h"

namespace zn::batch {
namespace {

TEST(Png, ReadsBackAsTheSameColours) {
    // 0x00RRGGBB words.
    const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF,
                                               0x000000, 0xFFFFFF, 0x123456};
    const std::vector<std::uint8_t> bytes = encodePng(pixels.data(), 3, 2);
    ASSERT_FALSE(bytes.empty());
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    const std::vector<std::uint8_t> expected = {255, 0, 0, 0,   255, 0,   0,    0,    255,
                                                0,   0, 0, 255, 255, 255, 0x12, 0x34, 0x56};
    EXPECT_EQ(rgb, expected);
}

TEST(Png, AnEmptyImageIsRefused) {
    EXPECT_TRUE(encodePng(nullptr, 0, 5).empty());
}

struct Recorder : SimulationHooks {
    Observers observers;
    void logStep() override { observers.cycleStarting(); }
    void cellFired(TZelle& cell) override { observers.cellFired(cell); }
    void cycleDone() override { observers.cycleDone(); }
};

TEST(Raster, RecordsFiringsAndTheStimulusCyclesOfTheSchedule) {
    Recorder hooks;
    Simulation simulation(hooks);
    hooks.observers.watch(simulation);
    simulation.initialise();
    simulation.settings.speed = -1;
    RasterPlot raster(simulation, scheduleText());
    hooks.observers.add(raster);
    while (!simulation.scheduleDone)
        simulation.runUntilStop();
    // The stop mark of cycle 1000 stimulates nothing.
    EXPECT_EQ(raster.stimulusCycles(),
              (std::vector<std::int32_t>{0, 10, 70, 140, 215, 290, 360, 580, 655, 730}));
    ASSERT_GE(raster.firings().size(), 2u);
    // AA is the last cell of the list (position 72), st the sixth from the end (67).
    EXPECT_EQ(raster.firings()[0].cycle, 1);
    EXPECT_EQ(raster.firings()[0].cell, 72);
    EXPECT_EQ(raster.firings()[1].cycle, 11);
    EXPECT_EQ(raster.firings()[1].cell, 67);
    const std::unique_ptr<Figure> picture = raster.figure();
    // 73 rows of 14 pixels and 1001 cycles of 2 pixels fit without sharing.
    EXPECT_GE(picture->height(), 73 * 14);
    EXPECT_GE(picture->width(), 1001 * 2);
}

}  // namespace
}  // namespace zn::batch
