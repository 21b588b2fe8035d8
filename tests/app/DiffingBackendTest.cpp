// The presenting wrapper: of a box it passes on exactly the tiles that changed since it last
// showed them, so the window never misses a pixel and skips what did not change.
#include <gtest/gtest.h>

#include <vector>

#include "app/DiffingBackend.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/HeadlessBackend.h"

namespace zn::test {
namespace {

class BoxLog : public HeadlessBackend {
  public:
    void present(const Canvas&, const Rect& box) override { single.push_back(box); }
    void presentBoxes(const Canvas&, const std::vector<Rect>& boxes) override {
        batches.push_back(boxes);
    }
    std::vector<Rect> single;
    std::vector<std::vector<Rect>> batches;
};

class Diffing : public ::testing::Test {
  protected:
    Diffing() : canvas(fonts, 100, 80) {
        auto b = std::make_unique<BoxLog>();
        log = b.get();
        backend = std::make_unique<DiffingBackend>(std::move(b));
        canvas.fillRect({0, 0, 100, 80}, clWhite);
        backend->present(canvas, {0, 0, 100, 80});
    }
    Fonts fonts;
    Canvas canvas;
    BoxLog* log = nullptr;
    std::unique_ptr<DiffingBackend> backend;
};

TEST_F(Diffing, TheWholeCanvasGoesOnAsItIs) {
    ASSERT_EQ(log->single.size(), 1u);
    EXPECT_EQ(log->single[0], (Rect{0, 0, 100, 80}));
    EXPECT_TRUE(log->batches.empty());
}

TEST_F(Diffing, OnlyTheChangedTilesOfABoxAreShownInOneBatch) {
    // Two far-apart changes whose bounding box is nearly the whole canvas.
    canvas.fillRect({3, 5, 5, 6}, clRed);      // tile column 0, band 0
    canvas.fillRect({90, 70, 91, 71}, clRed);  // tile column 5, band 4
    backend->present(canvas, {2, 4, 95, 75});
    ASSERT_EQ(log->batches.size(), 1u);
    EXPECT_EQ(log->batches[0], (std::vector<Rect>{{2, 4, 16, 16}, {80, 64, 95, 75}}));
}

TEST_F(Diffing, NeighbouringChangedTilesBecomeOneBoxAndUnchangedBoxesNothing) {
    canvas.fillRect({10, 20, 40, 21}, clBlue);  // tiles 0 to 2 of band 1
    backend->present(canvas, {0, 0, 100, 40});
    ASSERT_EQ(log->batches.size(), 1u);
    EXPECT_EQ(log->batches[0], (std::vector<Rect>{{0, 16, 48, 32}}));
    backend->present(canvas, {0, 0, 100, 40});
    EXPECT_EQ(log->batches.size(), 1u) << "an unchanged box was shown again";
}

TEST_F(Diffing, AChangeAfterAPresentedOneIsComparedWithWhatWasShown) {
    canvas.fillRect({50, 50, 51, 51}, clRed);
    backend->present(canvas, {50, 50, 51, 51});
    canvas.fillRect({50, 50, 51, 51}, clWhite);
    backend->present(canvas, {40, 40, 60, 60});
    ASSERT_EQ(log->batches.size(), 2u);
    EXPECT_EQ(log->batches[1], (std::vector<Rect>{{48, 48, 60, 60}}));
}

}  // namespace
}  // namespace zn::test
