// The main window as its form description gives it: the window's properties and the eleven
// controls with their places, captions, colours, cursors, visibility and creation order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TForm1.h"
#include "platform/Application.h"
#include "platform/HeadlessBackend.h"
#include "platform/HeadlessForm.h"

namespace zn {
namespace {

// Checks the main window as built, before and after it is shown on the headless backend. The
// fixture's base supplies the form, the application and the backend. Properties of the form and
// its controls can be read at once, while what the backend was given, such as title, geometry and
// icon, is read after app->Run(). That record is an optional, so each test asserts it is there
// before looking inside.
class MainWindow : public ::testing::Test, protected HeadlessForm<TForm1> {};

// One expected control. The pointer to member lets a single loop reach each control of the form,
// and a row's place in the table is its expected place in the creation order.
struct ControlRow {
    const char* name;
    StaticText TForm1::*member;
    int left, top, width, height;
    // Compared byte for byte in a one-byte encoding, with \xF6 and \xDF for the two German
    // letters. Their literals are split after the escape because the letters that follow, "ff" and
    // "e", would be read as further hex digits.
    std::string caption;
    TColor color;
    TCursor cursor;
    bool visible;
};

TEST_F(MainWindow, ControlsAreCreatedInTheDescribedOrderWithTheirProperties) {
    // The order is not that of the numbers: StaticText8 comes before StaticText9, and StaticText7
    // after it. Some controls share a place, such as StaticText4 and StaticText6 at 448, of which
    // only the first is visible at the start.
    const ControlRow rows[] = {
        {"StaticText1", &TForm1::StaticText1, 0, 0, 99, 17, "Space=Einzelzyklen", clYellow,
         crDefault, true},
        {"StaticText2", &TForm1::StaticText2, 264, 0, 89, 17, "Zustandsausgabe", clSilver,
         crHandPoint, false},
        {"StaticText3", &TForm1::StaticText3, 360, 0, 74, 17, "Druckausgabe", clSilver, crHandPoint,
         false},
        {"StaticText4", &TForm1::StaticText4, 448, 0, 68, 17,
         "Logfile \xF6"
         "ffnen",
         clSilver, crHandPoint, true},
        {"StaticText5", &TForm1::StaticText5, 512, 0, 83, 17,
         "Logfile schlie\xDF"
         "en",
         clRed, crHandPoint, false},
        {"StaticText6", &TForm1::StaticText6, 448, 0, 63, 17, "Logausgabe", clYellow, crDefault,
         false},
        {"StaticText8", &TForm1::StaticText8, 264, 0, 88, 17, "----------------------------",
         clYellow, crDefault, false},
        {"StaticText9", &TForm1::StaticText9, 216, 0, 44, 17, "Neustart", clSilver, crHandPoint,
         true},
        {"StaticText7", &TForm1::StaticText7, 360, 0, 73, 17, "-----------------------", clYellow,
         crDefault, false},
        {"StaticText10", &TForm1::StaticText10, 216, 0, 46, 17, "--------------", clYellow,
         crDefault, false},
        {"StaticText11", &TForm1::StaticText11, 112, 0, 93, 17, "Simulation bis Stop", clSilver,
         crHandPoint, true},
    };
    // Stops the test on a different count, so that the loop cannot index past the end of the
    // form's list.
    ASSERT_EQ(form->controls().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const ControlRow& r = rows[i];
        SCOPED_TRACE(r.name);
        const StaticText& c = form->*r.member;
        // Compares addresses: the list must hold the form's own member, not an equal control.
        EXPECT_EQ(form->controls()[i], &c);
        EXPECT_EQ(c.Left(), r.left);
        EXPECT_EQ(c.Top(), r.top);
        EXPECT_EQ(c.Width(), r.width);
        EXPECT_EQ(c.Height(), r.height);
        EXPECT_EQ(c.Caption.get(), r.caption);
        EXPECT_EQ(c.Color.get(), r.color);
        EXPECT_EQ(c.Cursor.get(), r.cursor);
        EXPECT_EQ(c.Visible.get(), r.visible);
    }
}

TEST_F(MainWindow, OpensMaximizedOnTopWithItsCaption) {
    EXPECT_EQ(form->Caption.get(), "simulation");
    EXPECT_EQ(form->Color.get(), clWhite);
    EXPECT_EQ(form->Cursor.get(), crDefault);
    EXPECT_EQ(form->WindowState(), wsMaximized);
    EXPECT_TRUE(form->StayOnTop());
    EXPECT_EQ(form->ClientWidth(), 1280);
    EXPECT_EQ(form->ClientHeight(), 1024);
    // The outer size is the client size plus a frame of 16 columns and 39 rows: 1280 + 16 = 1296
    // and 1024 + 39 = 1063.
    EXPECT_EQ(form->Width(), 1296);
    EXPECT_EQ(form->Height(), 1063);
    app->Run();
    ASSERT_TRUE(backend->window().has_value());
    EXPECT_EQ(backend->window()->title, "simulation");
    EXPECT_TRUE(backend->window()->stayOnTop);
    EXPECT_EQ(backend->window()->client, (Rect{0, 0, 1280, 1024}));
}

// A window manager maximizes the window over its restored geometry, which un-maximizing gives
// back.
TEST_F(MainWindow, OpensWithItsRestoredGeometryBeneathTheMaximizedState) {
    app->Run();
    ASSERT_TRUE(backend->window().has_value());
    EXPECT_TRUE(backend->window()->maximized);
    // Left, top, right and bottom: 985 - 193 = 792 columns and 722 - 149 = 573 rows, the client
    // size the window has once restored.
    EXPECT_EQ(backend->window()->restoredClient, (Rect{193, 149, 985, 722}));
    // The outer corner, 8 columns left of the client area and 31 rows above it.
    EXPECT_EQ(backend->window()->restoredPosition, (Point{185, 118}));
}

// Three cells in the window's colours on a white sheet under the lime bar, with clear corners.
TEST_F(MainWindow, OpensWithItsOwnIcon) {
    app->Run();
    ASSERT_TRUE(backend->window().has_value());
    const IconImage& icon = backend->window()->icon;
    ASSERT_EQ(icon.width, 48);
    ASSERT_EQ(icon.height, 48);
    ASSERT_EQ(icon.argb.size(), 48u * 48u);
    // Pixels lie row by row with alpha in the top byte, so (24, 5) is entry 5 * 48 + 24 = 264. The
    // size checks above keep these lookups in range.
    auto at = [&](int x, int y) { return icon.argb[static_cast<std::size_t>(y) * 48 + x]; };
    EXPECT_EQ(at(0, 0) >> 24, 0u) << "the corner is not clear";
    EXPECT_EQ(at(24, 5), 0xFF00FF00u) << "no lime bar";
    EXPECT_EQ(at(13, 21), 0xFFFF0000u) << "no cell that has just fired";
    EXPECT_EQ(at(35, 25), 0xFF0000FFu) << "no blue potential gauge";
    EXPECT_EQ(at(6, 38), 0xFFFFFFFFu) << "no white sheet between the cells";
}

TEST_F(MainWindow, RestoredItIsTheDescribedSizeAndPlace) {
    form->setWindowState(wsNormal);
    EXPECT_EQ(form->ClientWidth(), 792);
    EXPECT_EQ(form->ClientHeight(), 573);
    EXPECT_EQ(form->Left(), 185);
    EXPECT_EQ(form->Top(), 118);
    // The same frame as when maximized: 792 + 16 = 808 and 573 + 39 = 612.
    EXPECT_EQ(form->Width(), 808);
    EXPECT_EQ(form->Height(), 612);
}

TEST_F(MainWindow, ClosesOnTheCloseButton) {
    backend->push(Event::close());
    app->Run();
    EXPECT_TRUE(app->terminated());
    // An empty halt code tells an ordinary close from a halt.
    EXPECT_FALSE(app->haltCode().has_value());
}

}  // namespace
}  // namespace zn
