// Paints and invalidation on the headless backend: what gets painted after a show, a hidden
// control and a resized window, and how controls cover the canvas and each other.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Application.h"
#include "platform/HeadlessBackend.h"
#include "platform/HeadlessForm.h"
#include "platform/StaticText.h"

namespace zn {
namespace {

constexpr TColor paintColour = 0x123456;
constexpr TColor handlerColour = 0x654321;

// A form with two overlapping controls (the later one starts hidden) and one apart.
class PaintForm : public Form {
  public:
    explicit PaintForm(Application& app) : Form(app) {
        setRestoredBounds(0, 0, 300, 200);
        OnPaint = [this] {
            ++paints;
            whiteAtEntry.push_back(Canvas().Pixels(probe.x, probe.y));
            fillAll(paintColour);
        };
    }

    // Floods the whole canvas as far as the clipping lets it.
    void fillAll(TColor colour) {
        Canvas().Pen.Color = colour;
        Canvas().Brush.Color = colour;
        Canvas().Brush.Style = bsSolid;
        Canvas().Rectangle(-5, -5, 2000, 2000);
    }

    StaticText lower{*this, {10, 0, 60, 17, "lower", clSilver, crHandPoint, true}};
    StaticText upper{*this, {40, 0, 60, 17, "upper", clYellow, crDefault, false}};
    StaticText apart{*this, {150, 0, 40, 17, "apart", clRed, crDefault, true}};

    int paints = 0;
    Point probe{150, 100};
    std::vector<TColor> whiteAtEntry;
};

class FormPaint : public ::testing::Test, protected HeadlessForm<PaintForm> {
  protected:
    // Runs a key handler, then lets the loop paint what it left invalid.
    void runHandler(std::function<void()> handler) {
        form->OnKeyPress = [handler](char) { handler(); };
        backend->pushKey('k');
        app->Run();
    }

    TColor px(int x, int y) const { return form->Canvas().Pixels(x, y); }
};

TEST_F(FormPaint, FirstShowPaintsTheWholeClientOnceWithTheControlsOverIt) {
    EXPECT_EQ(form->paints, 0);
    app->Run();
    EXPECT_EQ(form->paints, 1);
    ASSERT_EQ(form->whiteAtEntry.size(), 1u);
    EXPECT_EQ(form->whiteAtEntry[0], clWhite);
    EXPECT_EQ(px(0, 0), paintColour);
    EXPECT_EQ(px(299, 199), paintColour);
    EXPECT_EQ(px(70, 5), paintColour);  // just right of the lower control
    // Bottom-left corners lie below the captions' text.
    EXPECT_EQ(px(10, 16), clSilver);
    EXPECT_EQ(px(150, 16), clRed);
    EXPECT_EQ(px(69, 16), clSilver);  // the hidden upper control leaves the lower one whole
    EXPECT_EQ(px(10, 17), paintColour);
}

TEST_F(FormPaint, HandlerDrawingNeverTouchesAVisibleControl) {
    app->Run();
    runHandler([&] { form->fillAll(handlerColour); });
    EXPECT_EQ(px(10, 16), clSilver);
    EXPECT_EQ(px(69, 0), clSilver);
    EXPECT_EQ(px(150, 16), clRed);
    EXPECT_EQ(px(9, 0), handlerColour);
    EXPECT_EQ(px(70, 0), handlerColour);
    EXPECT_EQ(form->paints, 1);  // drawing invalidates nothing
}

TEST_F(FormPaint, HidingAControlPaintsJustItsAreaAfterTheHandler) {
    app->Run();
    form->probe = {20, 8};
    int paintsDuringHandler = -1;
    runHandler([&] {
        form->fillAll(handlerColour);
        form->lower.Visible = false;
        paintsDuringHandler = form->paints;
    });
    EXPECT_EQ(paintsDuringHandler, 1);
    EXPECT_EQ(form->paints, 2);
    ASSERT_EQ(form->whiteAtEntry.size(), 2u);
    EXPECT_EQ(form->whiteAtEntry[1], clWhite);
    EXPECT_EQ(px(10, 0), paintColour);
    EXPECT_EQ(px(69, 16), paintColour);
    EXPECT_EQ(px(9, 0), handlerColour);
    EXPECT_EQ(px(70, 0), handlerColour);
    EXPECT_EQ(px(10, 17), handlerColour);
    EXPECT_EQ(px(150, 16), clRed);
}

TEST_F(FormPaint, WhatAPaintHandlerUncoversIsPaintedBeforeTheLoopWaits) {
    form->OnPaint = [this] {
        ++form->paints;
        form->lower.Visible = false;
        form->fillAll(paintColour);
    };
    app->Run();
    EXPECT_EQ(form->paints, 2);
    EXPECT_FALSE(form->needsPaint());
    EXPECT_EQ(px(10, 16), paintColour);
}

TEST_F(FormPaint, AControlCreatedLaterLiesOverTheEarlierOne) {
    app->Run();
    TColor duringHandler = 0;
    runHandler([&] {
        form->upper.Visible = true;
        duringHandler = px(40, 16);  // shown at once, not at the next paint
    });
    EXPECT_EQ(duringHandler, clYellow);
    EXPECT_EQ(px(39, 16), clSilver);
    EXPECT_EQ(px(99, 16), clYellow);
    EXPECT_EQ(form->paints, 1);

    // Recolouring the lower one keeps the upper one on top.
    runHandler([&] { form->lower.Color = clLime; });
    EXPECT_EQ(px(39, 16), clLime);
    EXPECT_EQ(px(40, 16), clYellow);

    // Hiding the upper one uncovers the lower one and paints the rest of its area.
    runHandler([&] { form->upper.Visible = false; });
    EXPECT_EQ(form->paints, 2);
    EXPECT_EQ(px(69, 16), clLime);
    EXPECT_EQ(px(70, 16), paintColour);
    EXPECT_EQ(px(99, 16), paintColour);
}

// The drawing hangs on the outer size, so a size change repaints everything it keeps as well.
TEST_F(FormPaint, EverySizeChangeRepaintsTheWholeClient) {
    app->Run();
    const struct { int width, height; } sizes[] = {{400, 200}, {350, 150}, {350, 149}, {351, 149}};
    int paints = form->paints;
    for (const auto& size : sizes) {
        runHandler([&] { form->fillAll(handlerColour); });
        backend->push(Event::resize(size.width, size.height));
        app->Run();
        EXPECT_EQ(form->ClientWidth(), size.width);
        EXPECT_EQ(form->Width(), size.width + 16);
        EXPECT_EQ(form->Height(), size.height + 39);
        EXPECT_EQ(form->paints, ++paints) << size.width << "x" << size.height;
        EXPECT_EQ(px(0, 100), paintColour);
        EXPECT_EQ(px(size.width - 1, size.height - 1), paintColour);
        EXPECT_EQ(px(size.width, 100), clInvalid);
    }
    // The same size again is no change.
    backend->push(Event::resize(351, 149));
    app->Run();
    EXPECT_EQ(form->paints, paints);
}

TEST_F(FormPaint, ExposeRepresentsWithoutPainting) {
    app->Run();
    const int presents = backend->presents();
    backend->push(Event::expose());
    app->Run();
    EXPECT_EQ(form->paints, 1);
    EXPECT_GT(backend->presents(), presents);
}

// The window has nothing to keep from before when it opens, is uncovered or changes size; a
// handler's drawing only adds to what it shows.
TEST_F(FormPaint, OnlyOpeningExposingAndResizingPresentTheWholeCanvas) {
    app->Run();
    EXPECT_EQ(backend->wholePresents(), 1);
    backend->push(Event::expose());
    app->Run();
    EXPECT_EQ(backend->wholePresents(), 2);
    backend->push(Event::resize(320, 210));
    app->Run();
    EXPECT_EQ(backend->wholePresents(), 3);
    const int presents = backend->presents();
    runHandler([this] { form->Canvas().Rectangle(5, 30, 9, 34); });
    EXPECT_EQ(backend->wholePresents(), 3);
    EXPECT_GT(backend->presents(), presents);
}

TEST_F(FormPaint, APaintThatThrowsStillLeavesTheControlsDrawn) {
    form->OnPaint = [this] {
        form->fillAll(paintColour);
        throw std::runtime_error("paint failed");
    };
    app->Run();
    EXPECT_EQ(px(10, 16), clSilver);
    ASSERT_EQ(app->reportedErrors().size(), 1u);
    EXPECT_EQ(app->reportedErrors()[0], "paint failed");
    // The clip of the paint is gone: handler drawing reaches the whole client again.
    runHandler([&] { form->fillAll(handlerColour); });
    EXPECT_EQ(px(299, 199), handlerColour);
}

}  // namespace
}  // namespace zn
