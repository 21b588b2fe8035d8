// The window's commands on the headless backend: the first and later paints, the keys, the mouse
// buttons on "Space=Einzelzyklen", run until stop with its cursors, the restart, the network
// error banner and input given during a run.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "WindowFixture.h"
#include "support/CaseNames.h"

namespace zn::test {
namespace {

// Where a click lands on each command caption.
constexpr int einzelX = 10, stopX = 150, neustartX = 230, captionY = 8;

// Every quantity that a cycle or the schedule changes.
struct Snapshot {
    std::int32_t cycle = 0;
    std::vector<double> doubles;
    std::vector<std::int32_t> ints;
    std::int32_t scheduleIndex = 0;
    std::int32_t nextCycle = 0;
    // Compares the doubles exactly, without a tolerance: the tests that use it expect a redraw to
    // leave the state untouched, not merely close.
    bool operator==(const Snapshot&) const = default;
};

// Walks cells and synapses in list order, so two snapshots of the same network line up entry by
// entry. The schedule's position is included because a cycle could advance it without changing a
// cell.
Snapshot snapshot(Simulation& sim) {
    Snapshot s{sim.cycle, {}, {}, sim.schedule.scheduleIndex, sim.schedule.nextCycle};
    for (TZelle* c = sim.network.cells; c != nullptr; c = c->next) {
        s.doubles.push_back(c->potential());
        s.ints.push_back(c->refractoryLeft());
        for (TSynapse* y = c->synapses; y != nullptr; y = y->next) {
            s.doubles.push_back(y->w);
            s.ints.push_back(sim.network.countdown(*y));
        }
    }
    return s;
}

// The pixels of the five banner lines, left of the network's right side.
std::vector<TColor> bannerArea(const Canvas& c) {
    std::vector<TColor> pixels;
    for (int y = 300; y < 394; ++y)
        for (int x = 300; x < 800; ++x)
            pixels.push_back(c.Pixels(x, y));
    return pixels;
}

// How many pixels of the line of text with its top at y are black.
int blackIn(const Canvas& c, int y) {
    int n = 0;
    // Looks at the 14 rows of one text line and at the first 60 columns from the banner's left
    // edge, enough to catch the start of each line.
    for (int row = y; row < y + 14; ++row)
        for (int x = 300; x < 360; ++x)
            n += c.Pixels(x, row) == clBlack ? 1 : 0;
    return n;
}

using Paint = WindowTest;

TEST_F(Paint, TheFirstPaintInitialisesUnderTheHourglass) {
    app->Run();
    EXPECT_TRUE(sim().initialised);
    EXPECT_EQ(sim().cycle, 0);
    EXPECT_EQ(sim().settings.speed, 50);
    EXPECT_EQ(form->Caption.get(), "Alzheimer-Demenz");
    EXPECT_EQ(backend->title(), "Alzheimer-Demenz");
    EXPECT_EQ(form->Canvas().Font.Height, 14);
    EXPECT_EQ(sim().network.cellCount(), 73u);
    // The recorded moment shows the cursor while the network was being drawn. The check after it
    // shows that the hourglass was taken away again once the paint was over.
    ASSERT_EQ(form->atDrawNetwork.size(), 1u);
    EXPECT_EQ(form->atDrawNetwork[0].form, crHourGlass);
    EXPECT_EQ(form->Cursor.get(), crDefault);
}

TEST_F(Paint, AfterTheFirstPaintExactlyThreeCaptionsLieOnTheLimeBar) {
    app->Run();
    std::vector<const StaticText*> visible;
    for (const StaticText* c : form->controls())
        if (c->Visible)
            visible.push_back(c);
    EXPECT_EQ(visible, (std::vector<const StaticText*>{&form->StaticText1, &form->StaticText9,
                                                       &form->StaticText11}));
    const Canvas& c = form->Canvas();
    const struct {
        int left, right;
        TColor color;
    } captions[] = {{0, 98, clYellow}, {112, 204, clSilver}, {216, 259, clSilver}};
    // The right values are the last column inside each caption, left + width - 1: 0 + 99 - 1 = 98,
    // 112 + 93 - 1 = 204 and 216 + 44 - 1 = 259. Row 16 is the last row of a control 17 tall.
    for (const auto& v : captions) {
        EXPECT_EQ(c.Pixels(v.left, 16), v.color) << v.left;
        EXPECT_EQ(c.Pixels(v.right, 16), v.color) << v.right;
    }
    // The bar between and beside the captions, where "Logfile öffnen" was, and below them.
    for (int x : {99, 111, 205, 215, 260, 448, 515, 1279})
        EXPECT_EQ(c.Pixels(x, 16), clLime) << x;
    // The bar's height of 19 is exclusive, so row 18 is its last lime row and row 19 is already
    // background.
    for (int x : {0, 150, 640, 1279}) {
        EXPECT_EQ(c.Pixels(x, 18), clLime) << x;
        EXPECT_EQ(c.Pixels(x, 19), clWhite) << x;
    }
}

// Uses counterMoved as a probe: redrawNetwork sets it and drawCycleNumber clears it, so after some
// cycles it is false until a redraw happens. The snapshot then shows that the redraw ran no cycle
// and left the model as it was.
TEST_F(Paint, LaterPaintsAndClicksOnTheWindowOnlyRedraw) {
    paintAndUnpace();
    keys("       ");
    const Snapshot before = snapshot(sim());
    ASSERT_EQ(before.cycle, 7);
    ASSERT_FALSE(sim().counterMoved);

    form->invalidate({0, 0, form->ClientWidth(), form->ClientHeight()});
    backend->push(Event::expose());
    app->Run();
    EXPECT_TRUE(sim().counterMoved) << "the paint did not redraw";
    EXPECT_EQ(snapshot(sim()), before);

    // Cleared by hand, since the paint has just set it and no cycle follows to clear it; otherwise
    // the click's check would pass without a redraw.
    sim().counterMoved = false;
    clickAt(1100, 600);
    EXPECT_TRUE(sim().counterMoved) << "the click did not redraw";
    EXPECT_EQ(snapshot(sim()), before);
    EXPECT_EQ(form->atDrawNetwork.size(), 1u) << "a later paint initialised again";
    EXPECT_EQ(form->Cursor.get(), crDefault);
}

// With the real pacing pause: the first cycle draws "0" and leaves the counter at 1.
TEST_F(Paint, SingleCyclesWithThePacingPause) {
    // Runs the application directly and not through paintAndUnpace, so that the pause stays in
    // force for the three cycles.
    app->Run();
    keys("   ");
    EXPECT_EQ(sim().cycle, 3);
    EXPECT_EQ(form->drawnNumbers, (std::vector<int>{0, 1, 2}));
}

struct KeyCase {
    const char* name;
    char key;
    std::int32_t cycleAfter;
    bool halts;
    // Found by GoogleTest through argument-dependent lookup, so that a failing case is reported by
    // its name and not as raw bytes.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class Keys : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, EachCharacterIsComparedExactly) {
    const KeyCase k = GetParam();
    paintAndUnpace();
    // The log is opened before the key is sent so that the last check means something: if q went
    // through the close handler, the log would no longer be open.
    form->logstart();
    keys(std::string(1, k.key).c_str());
    EXPECT_EQ(sim().cycle, k.cycleAfter);
    // A key that doesn't halt must leave the code empty, which differs from a halt with code 0;
    // comparing with an optional keeps the two apart.
    EXPECT_EQ(app->haltCode(), k.halts ? std::optional<int>(0) : std::nullopt);
    EXPECT_EQ(app->terminated(), k.halts);
    EXPECT_EQ(backend->haltCode(), k.halts ? std::optional<int>(0) : std::nullopt);
    // The close handler would have closed the log.
    EXPECT_TRUE(form->log().logOpen());
}

// The upper-case letters stand beside their lower-case forms to show that case matters: 'u' runs
// to the schedule's end at 1001, while 'U' does nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(KeyCase{"Space", ' ', 1, false}, KeyCase{"LowerU", 'u', 1001, false},
                      KeyCase{"LowerQ", 'q', 0, true}, KeyCase{"UpperU", 'U', 0, false},
                      KeyCase{"UpperQ", 'Q', 0, false}, KeyCase{"LowerX", 'x', 0, false},
                      KeyCase{"CarriageReturn", '\r', 0, false}),
    CaseName());

TEST_F(WindowTest, EveryMouseButtonOnSpaceEinzelzyklenRunsOneCycle) {
    paintAndUnpace();
    for (TMouseButton b : {mbLeft, mbMiddle, mbRight})
        clickAt(einzelX, captionY, b);
    EXPECT_EQ(sim().cycle, 3);
    EXPECT_EQ(form->drawnNumbers, (std::vector<int>{0, 1, 2}));
    // A single cycle leaves the window's cursor alone, unlike a run until stop, where the same
    // moments show the hourglass.
    for (const Moment& m : form->atCycleDone)
        EXPECT_EQ(m.form, crDefault);
}

// A backend that keeps every cursor shape the window asked for.
class CursorLog : public HeadlessBackend {
  public:
    // Notes the shape and then passes it on, so the headless backend behaves as it does without
    // the log.
    void setCursor(TCursor shape) override {
        shapes.push_back(shape);
        HeadlessBackend::setCursor(shape);
    }
    std::vector<TCursor> shapes;
};

class RunUntilStop : public WindowTest {
  protected:
    // Replaces the fixture's application with one on a CursorLog. The raw pointers are taken
    // before the move empties b, and form has to be set again because it must point into the new
    // application.
    RunUntilStop() {
        auto b = std::make_unique<CursorLog>();
        cursors = b.get();
        backend = b.get();
        app = std::make_unique<Application>(std::move(b));
        form = &app->CreateForm<RecordingForm>();
    }
    // Searches the shapes asked for from an index on, which also finds an hourglass shown briefly
    // and taken away again; the cursor's final value would not reveal that.
    bool hourglassShownSince(std::size_t from) const {
        for (std::size_t i = from; i < cursors->shapes.size(); ++i)
            if (cursors->shapes[i] == crHourGlass)
                return true;
        return false;
    }
    CursorLog* cursors = nullptr;
};

TEST_F(RunUntilStop, UStopsAtTheScheduleEndUnderTheHourglass) {
    paintAndUnpace();
    keys("u");
    EXPECT_EQ(sim().cycle, 1001);
    EXPECT_TRUE(sim().scheduleDone);
    // Cycles 0 to 1000 make 1001 numbers. A cycle draws its number before the counter moves on, so
    // the last one drawn is 1000 while the counter stands at 1001.
    ASSERT_EQ(form->drawnNumbers.size(), 1001u);
    EXPECT_EQ(form->drawnNumbers.back(), 1000);
    for (const Moment& m : form->atCycleDone) {
        EXPECT_EQ(m.form, crHourGlass);
        // Started by key, the run gives the hourglass to the window alone and its caption keeps
        // the hand; a click on the caption changes both, as the next test shows.
        EXPECT_EQ(m.runUntilStop, crHandPoint);
    }
    EXPECT_EQ(form->Cursor.get(), crDefault);
    // A lower bound, because presents other than those of the cycles may be counted as well.
    EXPECT_GE(backend->presents(), 1001) << "not every cycle was shown";

    // With the schedule done, another run is refused by key and by caption alike. Keeping the
    // position in the cursor log limits the check to these two attempts.
    const std::size_t shapesBefore = cursors->shapes.size();
    keys("u");
    clickAt(stopX, captionY);
    EXPECT_EQ(sim().cycle, 1001);
    EXPECT_EQ(form->atCycleDone.size(), 1001u);
    EXPECT_FALSE(hourglassShownSince(shapesBefore)) << "a refused run changed the cursor";

    // Single cycles stay possible after the schedule's end: two more take the counter to 1003,
    // with 1002 as the last number drawn.
    keys("  ");
    EXPECT_EQ(sim().cycle, 1003);
    EXPECT_EQ(form->drawnNumbers.back(), 1002);
}

TEST_F(RunUntilStop, TheCaptionShowsTheHourglassOnItselfAndTheWindow) {
    paintAndUnpace();
    clickAt(stopX, captionY);
    EXPECT_EQ(sim().cycle, 1001);
    for (const Moment& m : form->atCycleDone) {
        EXPECT_EQ(m.form, crHourGlass);
        EXPECT_EQ(m.runUntilStop, crHourGlass);
    }
    EXPECT_EQ(form->StaticText11.Cursor.get(), crHandPoint);
    EXPECT_EQ(form->Cursor.get(), crDefault);

    // The first run has already put hourglasses in the log, so the refused click is judged from
    // this position on.
    const std::size_t shapesBefore = cursors->shapes.size();
    clickAt(stopX, captionY);
    EXPECT_EQ(sim().cycle, 1001);
    EXPECT_FALSE(hourglassShownSince(shapesBefore));
    EXPECT_EQ(form->StaticText11.Cursor.get(), crHandPoint);
}

TEST_F(RunUntilStop, InputGivenDuringARunIsHandledAfterItInOrder) {
    paintAndUnpace();
    // Puts three spaces into the queue in the middle of the run, when the counter reaches 500.
    // Were they handled at once, their cycles would run inside the loop.
    form->afterCycle = [this] {
        if (sim().cycle == 500) {
            for (char c : std::string("   "))
                backend->pushKey(c);
        }
    };
    keys("u");
    // 1001 cycles of the run plus one for each of the three spaces.
    EXPECT_EQ(sim().cycle, 1004);
    ASSERT_EQ(form->atCycleDone.size(), 1004u);
    // Index 1000 is the last cycle of the run and still has the hourglass; 1001 to 1003 are the
    // three spaces, which run under the default cursor after it.
    EXPECT_EQ(form->atCycleDone[1000].form, crHourGlass);
    for (std::size_t i = 1001; i < 1004; ++i)
        EXPECT_EQ(form->atCycleDone[i].form, crDefault) << "cycle " << i << " ran inside the run";
}

TEST_F(WindowTest, RestartShowsItsIndicatorAndMakesRunUntilStopAvailableAgain) {
    paintAndUnpace();
    keys("u");
    ASSERT_TRUE(sim().scheduleDone);
    clickAt(neustartX, captionY);
    EXPECT_EQ(sim().cycle, 0);
    EXPECT_FALSE(sim().scheduleDone);
    EXPECT_TRUE(sim().initialised);
    // One drawing from the first paint and one from the restart; entry 1 holds what the window
    // looked like in the middle of the restart.
    ASSERT_EQ(form->atDrawNetwork.size(), 2u);
    const Moment during = form->atDrawNetwork[1];
    EXPECT_TRUE(during.indicatorShown);
    EXPECT_EQ(during.form, crHourGlass);
    EXPECT_EQ(during.neustart, crHourGlass);
    EXPECT_EQ(form->StaticText10.Cursor.get(), crDefault);
    EXPECT_FALSE(form->StaticText10.Visible.get());
    EXPECT_EQ(form->StaticText9.Cursor.get(), crHandPoint);
    EXPECT_EQ(form->Cursor.get(), crDefault);
    EXPECT_FALSE(form->StaticText4.Visible.get());

    unpace();
    keys("u");
    EXPECT_EQ(sim().cycle, 1001);
    EXPECT_EQ(form->drawnNumbers.back(), 1000);
}

// A restart can take a while on a slow machine: the cleared area and the indicator are on the
// window before the network is drawn again, not only once the handler has returned.
TEST_F(WindowTest, RestartShowsTheClearedAreaAndItsIndicatorBeforeTheDrawing) {
    paintAndUnpace();
    keys("   ");
    const std::size_t before = form->presented.size();
    clickAt(neustartX, captionY);
    ASSERT_EQ(form->atDrawNetwork.size(), 2u);
    // The count of boxes presented by the time the second drawing took place. Boxes from before up
    // to this count thus reached the window after the click and ahead of the drawing.
    const std::size_t during = form->atDrawNetwork[1].presentedBoxes;
    const std::vector<Rect>& boxes = form->presented;
    ASSERT_GE(during - before, 2u) << "nothing was presented before the drawing";
    const Rect cleared{1, 1, 1280, form->Height() - 60};
    // The place of the restart's dashes, written as edges: left 216, right 216 + 46 = 262, height
    // 17.
    const Rect indicator{216, 0, 262, 17};
    bool clearedShown = false;
    bool indicatorShown = false;
    for (std::size_t i = before; i < during; ++i) {
        // A box whose union with the wanted area is still the same box contains that area. Testing
        // for containment lets a larger presented box count as well.
        clearedShown = clearedShown || boxes[i].united(cleared) == boxes[i];
        indicatorShown = indicatorShown || boxes[i].united(indicator) == boxes[i];
    }
    EXPECT_TRUE(clearedShown);
    EXPECT_TRUE(indicatorShown);
}

TEST_F(WindowTest, RestartClearsTheBoxAboveTheBottomStripExceptColumnZero) {
    paintAndUnpace();
    Canvas& c = form->Canvas();
    c.Pen.Color = clRed;
    const int bottomKept = form->Height() - 60;  // first row the restart leaves alone
    // Marks one pixel well inside the cleared box, one in column 0, one in the last cleared row
    // and one in the first row that is kept. LineTo leaves out its end point, so a line to x + 1
    // colours a single pixel.
    for (const Point p :
         {Point{1100, 700}, Point{0, 700}, Point{1100, bottomKept - 1}, Point{1100, bottomKept}}) {
        c.MoveTo(p.x, p.y);
        c.LineTo(p.x + 1, p.y);
    }
    // The view expects a black pen when it starts drawing, so the red must not be left behind for
    // the restart.
    c.Pen.Color = clBlack;
    clickAt(neustartX, captionY);
    EXPECT_EQ(c.Pixels(1100, 700), clWhite);
    EXPECT_EQ(c.Pixels(1100, bottomKept - 1), clWhite);
    EXPECT_EQ(c.Pixels(0, 700), clRed);
    EXPECT_EQ(c.Pixels(1100, bottomKept), clRed);
    // The cleared box starts at row 1 and so takes in most of the bar; lime here shows that the
    // bar was drawn again afterwards.
    EXPECT_EQ(c.Pixels(1279, 18), clLime);
}

struct CycleCommand {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing and convert
    // to it.
    void (*give)(HeadlessBackend&);
    friend void PrintTo(const CycleCommand& c, std::ostream* os) { *os << c.name; }
};

class NetError : public WindowTest, public ::testing::WithParamInterface<CycleCommand> {};

TEST_P(NetError, EveryCycleCommandDrawsTheBannerInstead) {
    paintAndUnpace();
    // Set directly on the simulation, so the test needs no network that really fails.
    sim().netError = true;
    const Canvas& c = form->Canvas();
    const std::vector<TColor> before = bannerArea(c);
    // The drawn network may already have black pixels in this area, so each banner line is judged
    // by an increase over its own earlier count and not by a fixed number.
    std::vector<int> blackBefore;
    for (int y : {300, 320, 340, 360, 380})
        blackBefore.push_back(blackIn(c, y));
    GetParam().give(*backend);
    app->Run();
    EXPECT_EQ(sim().cycle, 0);
    EXPECT_TRUE(form->atCycleDone.empty());
    EXPECT_NE(bannerArea(c), before);
    int line = 0;
    // Takes the lines in the same order as the first loop, so that line picks the matching earlier
    // count.
    for (int y : {300, 320, 340, 360, 380})
        EXPECT_GT(blackIn(c, y), blackBefore[line++]) << y;
    EXPECT_EQ(form->Cursor.get(), crDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetError,
    ::testing::Values(
        CycleCommand{"Space", [](HeadlessBackend& b) { b.pushKey(' '); }},
        CycleCommand{"u", [](HeadlessBackend& b) { b.pushKey('u'); }},
        CycleCommand{"Einzel", [](HeadlessBackend& b) { b.pushClick(einzelX, captionY, mbRight); }},
        CycleCommand{"Stop", [](HeadlessBackend& b) { b.pushClick(stopX, captionY); }}),
    CaseName());

TEST_F(WindowTest, QEndsTheProgramAlsoWithANetworkError) {
    paintAndUnpace();
    sim().netError = true;
    // The space comes after q in the queue. It must still be there at the end, which shows that
    // the halt stops the handling of input at once, and that q isn't answered with the banner as
    // the cycle commands are.
    keys("q ");
    EXPECT_EQ(app->haltCode(), 0);
    EXPECT_FALSE(backend->queueEmpty()) << "the space after q was handled";
}

}  // namespace
}  // namespace zn::test
