// Event dispatch of the application loop on the headless backend: keys, mouse buttons, clicks
// on controls and on the client area, commands, closing, failures of handlers, the program end,
// cursors.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Application.h"
#include "platform/HeadlessBackend.h"
#include "platform/HeadlessForm.h"
#include "platform/StaticText.h"

namespace zn {
namespace {

// Every handler appends a word to the log.
class EventForm : public Form {
  public:
    explicit EventForm(Application& app) : Form(app) {
        setRestoredBounds(0, 0, 400, 300);
        OnKeyPress = [this](char c) {
            // Throws before the log is touched, so a failed key leaves no word behind and the log
            // shows just the keys that were handled.
            if (c == '!')
                throw std::runtime_error("key failed");
            log += std::string("key:") + c + ' ';
        };
        OnClick = [this] { log += "form-click "; };
        OnClose = [this] { log += "close "; };
        button.OnClick = [this] { log += "button-click "; };
        // Logs the button as its number; the expected texts below rest on 0 for left, 1 for right
        // and 2 for middle.
        button.OnMouseDown = [this](TMouseButton b) {
            log += "button-down:" + std::to_string(static_cast<int>(b)) + ' ';
        };
        // Has no mouse-down handler, so a press on it leaves no word and only the finished click
        // shows in the log.
        plain.OnClick = [this] { log += "plain-click "; };
    }

    // The box is given as left, top, width and height: this one covers x = 0 to 99 and y = 0 to
    // 16. The last value says whether the control is visible.
    StaticText button{*this, {0, 0, 100, 17, "button", clSilver, crHandPoint, true}};
    StaticText plain{*this, {200, 0, 50, 17, "plain", clYellow, crDefault, true}};
    StaticText hidden{*this, {300, 0, 50, 17, "hidden", clSilver, crHandPoint, false}};
    std::string log;
};

class ApplicationEvents : public ::testing::Test, protected HeadlessForm<EventForm> {};

TEST_F(ApplicationEvents, KeysArriveAsTheyWereTypedCaseKept) {
    for (char c : std::string("uUq \xF6"))
        backend->pushKey(c);
    // Run returns once the queued events are used up and does not end the application by that, so
    // a test can push more events and call it again.
    app->Run();
    EXPECT_EQ(form->log, "key:u key:U key:q key:  key:\xF6 ");
}

TEST_F(ApplicationEvents, AnyButtonPressedOnAControlGoesToItsMouseDown) {
    backend->push(Event::mouseDown(5, 5, mbLeft));
    // The last pixel inside the control, at its right and bottom edge. The two presses further
    // down lie one pixel past those edges and must leave no word.
    backend->push(Event::mouseDown(99, 16, mbMiddle));
    backend->push(Event::mouseDown(50, 8, mbRight));
    backend->push(Event::mouseDown(100, 5, mbLeft));  // just right of it
    backend->push(Event::mouseDown(50, 17, mbLeft));  // just below it
    app->Run();
    EXPECT_EQ(form->log, "button-down:0 button-down:2 button-down:1 ");
}

// One press and one release with the same button, and the whole log the pair must leave.
struct ClickCase {
    const char* name;
    Point down;
    Point up;
    TMouseButton button;
    const char* log;
};

// A click needs the left button, and the press and the release on the same target. The two points
// may differ: 10,5 and 90,10 both lie on the button. A press already reaches the mouse-down
// handler, whether or not a click follows.
TEST_F(ApplicationEvents, AClickGoesToTheControlOrToTheFormWherePressAndReleaseMeet) {
    const ClickCase cases[] = {
        {"on the control", {10, 5}, {90, 10}, mbLeft, "button-down:0 button-click "},
        {"on the client area", {150, 100}, {300, 200}, mbLeft, "form-click "},
        {"on a control without mouse-down handler", {210, 5}, {210, 5}, mbLeft, "plain-click "},
        {"on a hidden control is on the form", {310, 5}, {310, 5}, mbLeft, "form-click "},
        {"pressed on the control, released beside", {10, 5}, {150, 5}, mbLeft, "button-down:0 "},
        {"pressed beside, released on the control", {150, 5}, {10, 5}, mbLeft, ""},
        {"from one control to another", {10, 5}, {210, 5}, mbLeft, "button-down:0 "},
        {"released outside the window", {150, 100}, {500, 100}, mbLeft, ""},
        {"with the right button", {10, 5}, {10, 5}, mbRight, "button-down:1 "},
        {"right button on the client area", {150, 100}, {150, 100}, mbRight, ""},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The form is shared by the cases, so the log starts empty for each. Every case also
        // releases the button it pressed, which leaves no open press to the next one.
        form->log.clear();
        backend->push(Event::mouseDown(c.down.x, c.down.y, c.button));
        backend->push(Event::mouseUp(c.up.x, c.up.y, c.button));
        app->Run();
        EXPECT_EQ(form->log, c.log);
    }
}

TEST_F(ApplicationEvents, CloseRunsTheCloseHandlerAndEndsTheLoop) {
    backend->pushKey('a');
    backend->push(Event::close());
    backend->pushKey('b');
    app->Run();
    EXPECT_EQ(form->log, "key:a close ");
    EXPECT_TRUE(app->terminated());
    // An ordinary close leaves the halt code empty, which tells it apart from a program end
    // through halt.
    EXPECT_FALSE(app->haltCode().has_value());
    // The 'b' pushed after the close must stay unhandled, even when the loop is started again.
    app->Run();
    EXPECT_EQ(form->log, "key:a close ");
}

TEST_F(ApplicationEvents, ACommandIsHandledInItsTurnAndWhatItDrewIsPresentedAfterIt) {
    int presentsDuring = -1;
    form->OnCommand = [&] {
        form->log += "command ";
        form->Canvas().Rectangle(150, 100, 160, 110);
        // Read after the drawing but still inside the handler, and overwritten by the second
        // command. One present more at the end therefore means that the drawing itself presents
        // nothing and that a single present follows the last command.
        presentsDuring = backend->presents();
    };
    backend->pushKey('a');
    backend->push(Event::command());
    backend->pushKey('b');
    backend->push(Event::command());
    app->Run();
    EXPECT_EQ(form->log, "key:a command key:b command ");
    EXPECT_EQ(backend->presents(), presentsDuring + 1);
}

TEST_F(ApplicationEvents, ACommandWithoutHandlerDoesNothingAndOneThatThrowsIsReported) {
    backend->push(Event::command());
    app->Run();
    EXPECT_TRUE(app->reportedErrors().empty());
    form->OnCommand = [] { throw std::runtime_error("command failed"); };
    backend->push(Event::command());
    // Queued behind the failing command, so its word in the log shows that the loop went on after
    // the exception.
    backend->pushKey('a');
    app->Run();
    EXPECT_EQ(form->log, "key:a ");
    ASSERT_EQ(app->reportedErrors().size(), 1u);
    EXPECT_EQ(app->reportedErrors()[0], "command failed");
}

TEST_F(ApplicationEvents, AHandlerThatThrowsIsReportedAndTheLoopGoesOn) {
    backend->pushKey('!');
    backend->pushKey('a');
    app->Run();
    EXPECT_EQ(form->log, "key:a ");
    ASSERT_EQ(app->reportedErrors().size(), 1u);
    EXPECT_EQ(app->reportedErrors()[0], "key failed");
    // The same failure must be found twice: in the list the application keeps and among the
    // messages handed to the backend.
    ASSERT_EQ(backend->errors().size(), 1u);
    EXPECT_EQ(backend->errors()[0], "key failed");
    EXPECT_FALSE(app->terminated());
}

TEST_F(ApplicationEvents, ReportErrorShowsTheMessageInUtf8) {
    // The literal is split after the escape because a hexadecimal escape takes in every hex digit
    // that follows, and the 'e' would become part of it. The byte DF turns into C3 9F for the
    // backend, while the application keeps the message as it was thrown.
    app->reportError(
        std::runtime_error("Logfile schlie\xDF"
                           "en"));
    ASSERT_EQ(backend->errors().size(), 1u);
    EXPECT_EQ(backend->errors()[0],
              "Logfile schlie\xC3\x9F"
              "en");
    EXPECT_EQ(app->reportedErrors()[0],
              "Logfile schlie\xDF"
              "en");
}

TEST_F(ApplicationEvents, HaltEndsAtOnceWithTheCodeAndRunsNoCloseHandler) {
    // Replaces the handler set by the form. The word for 'q' is written before halt is called, so
    // it stands in the log, whereas the 'b' and the close event behind it are left unhandled.
    form->OnKeyPress = [this](char c) {
        form->log += std::string("key:") + c + ' ';
        if (c == 'q')
            app->halt(0);
    };
    backend->pushKey('a');
    backend->pushKey('q');
    backend->pushKey('b');
    backend->push(Event::close());
    app->Run();
    EXPECT_EQ(form->log, "key:a key:q ");
    EXPECT_TRUE(app->terminated());
    // An empty optional does not compare equal to 0, so this also checks that a code was set.
    EXPECT_EQ(app->haltCode(), 0);
    EXPECT_EQ(backend->haltCode(), 0);
}

TEST_F(ApplicationEvents, TheCursorIsTheControlsUnderThePointerElseTheForms) {
    form->Cursor = crHourGlass;
    app->Run();
    struct {
        Point at;
        TCursor shown;
    } const cases[] = {
        {{50, 5}, crHandPoint},   // a hand-point control
        {{210, 5}, crDefault},    // a control with the default arrow covers the form's cursor
        {{310, 5}, crHourGlass},  // a hidden control is not there
        {{150, 100}, crHourGlass},
    };
    for (const auto& c : cases) {
        // The cursor is looked up for the position of the last mouse move, so each case moves the
        // pointer and lets the loop handle that before reading the cursor.
        backend->push(Event::mouseMove(c.at.x, c.at.y));
        app->Run();
        EXPECT_EQ(backend->cursor(), c.shown) << c.at.x << ',' << c.at.y;
    }
}

TEST_F(ApplicationEvents, ACursorChangeShowsAtOnceDuringAHandler) {
    TCursor during = crDefault;
    form->OnKeyPress = [&](char) {
        form->Cursor = crHourGlass;
        // Read between the two assignments, so the change must reach the backend at the assignment
        // itself and not when the handler returns.
        during = backend->cursor();
        form->Cursor = crDefault;
    };
    // Puts the pointer on the free client area, where the form's cursor counts and not that of a
    // control.
    backend->push(Event::mouseMove(150, 100));
    backend->pushKey('u');
    app->Run();
    EXPECT_EQ(during, crHourGlass);
    EXPECT_EQ(backend->cursor(), crDefault);
}

TEST_F(ApplicationEvents, TheWindowOpensWithTheCaptionAndLaterCaptionsRetitleIt) {
    form->Caption = "start";
    form->setStayOnTop(true);
    form->OnKeyPress = [this](char) {
        form->Caption =
            "Logfile \xF6"
            "ffnen";
    };
    app->Run();
    ASSERT_TRUE(backend->window().has_value());
    EXPECT_EQ(backend->window()->title, "start");
    EXPECT_TRUE(backend->window()->stayOnTop);
    // The restored bounds place the outer corner at 0,0 and give the client size 400 by 300. The
    // client area starts 8 pixels in and 31 down, so it ends at 408 and 331.
    EXPECT_EQ(backend->window()->client, (Rect{8, 31, 408, 331}));
    backend->pushKey('x');
    app->Run();
    EXPECT_EQ(backend->title(),
              "Logfile \xC3\xB6"
              "ffnen");
}

TEST_F(ApplicationEvents, KeepAlivePresentsWhatAHandlerDrewSoFar) {
    int before = -1;
    int after = -1;
    form->OnKeyPress = [&](char) {
        before = backend->presents();
        form->Canvas().Rectangle(150, 100, 160, 110);
        // Presents in the middle of a handler, which otherwise happens only after it. Exactly one
        // present must lie between the two readings.
        app->keepAlive();
        after = backend->presents();
    };
    backend->pushKey('x');
    app->Run();
    EXPECT_EQ(after, before + 1);
}

TEST(ApplicationStart, AMaximizedFormFillsTheUsableBoundsAndItsFrameHangsOutside) {
    auto b = std::make_unique<HeadlessBackend>(Rect{0, 24, 1024, 768});
    // Kept because the pointer is moved into the application in the next line, which owns the
    // backend from then on.
    HeadlessBackend& backend = *b;
    Application app(std::move(b));
    Form& form = app.CreateForm<Form>();
    form.setWindowState(wsMaximized);
    // The client area takes the whole usable box: 1024 wide and 768 - 24 = 744 high. The frame
    // adds 8 pixels left, right and below and 31 above, hence 1024 + 16 = 1040, 744 + 39 = 783, 0
    // - 8 = -8 and 24 - 31 = -7.
    EXPECT_EQ(form.ClientWidth(), 1024);
    EXPECT_EQ(form.ClientHeight(), 744);
    EXPECT_EQ(form.Width(), 1040);
    EXPECT_EQ(form.Height(), 783);
    EXPECT_EQ(form.Left(), -8);
    EXPECT_EQ(form.Top(), -7);
    app.Run();
    EXPECT_EQ(backend.window()->client, (Rect{0, 24, 1024, 768}));
    EXPECT_EQ(app.MainForm(), &form);
}

}  // namespace
}  // namespace zn
