// The window's stored description (caption, geometry, style, the controls along the top), the
// binding of its events and its handlers: paint, keys, cycles, restart, redraw, the hidden
// commands and closing.
#include "app/TForm1.h"

#include <string>
#include <utility>

#include "app/WindowIcon.h"
#include "model/BuiltinNetwork.h"
#include "output/PrintFile.h"
#include "output/StateDump.h"
#include "platform/Application.h"
#include "view/ViewGeometry.h"

namespace zn {

namespace {

// A control's stored description, at its place along the top edge.
StaticTextInit control(ControlPlace place, std::string caption, TColor color, TCursor cursor,
                       bool visible) {
    // Only the left edge and the width come from the place; the top is 0 and the height
    // controlHeight for every control, which keeps them in one row.
    return {place.left, 0, place.width, controlHeight, std::move(caption), color, cursor, visible};
}

}  // namespace

TForm1::TForm1(Application& app) : TForm1(app, networkText(), scheduleText()) {}

// Members are built in the order the class declares them: the controls first, then simulation_,
// then view_, which is given simulation_, and log_ last. Two captions break their literal after
// \xF6 and \xDF because a hex escape takes in every hex digit that follows, and the f of "ffnen"
// and the e of "en" are such digits.
TForm1::TForm1(Application& app, Text description, Text schedule)
    : Form(app),
      StaticText1(*this,
                  control(singleCycleControl, "Space=Einzelzyklen", clYellow, crDefault, true)),
      StaticText2(*this,
                  control(stateDumpControl, "Zustandsausgabe", clSilver, crHandPoint, false)),
      StaticText3(*this, control(printControl, "Druckausgabe", clSilver, crHandPoint, false)),
      StaticText4(*this, control(logOpenControl,
                                 "Logfile \xF6"
                                 "ffnen",
                                 clSilver, crHandPoint, true)),
      StaticText5(*this, control(logCloseControl,
                                 "Logfile schlie\xDF"
                                 "en",
                                 clRed, crHandPoint, false)),
      StaticText6(*this, control(logActiveControl, "Logausgabe", clYellow, crDefault, false)),
      StaticText8(*this,
                  control(stateDumpBusyControl, std::string(28, '-'), clYellow, crDefault, false)),
      StaticText9(*this, control(restartControl, "Neustart", clSilver, crHandPoint, true)),
      StaticText7(*this,
                  control(printBusyControl, std::string(23, '-'), clYellow, crDefault, false)),
      StaticText10(*this,
                   control(restartBusyControl, std::string(14, '-'), clYellow, crDefault, false)),
      StaticText11(*this, control(runControl, "Simulation bis Stop", clSilver, crHandPoint, true)),
      simulation_(*this, std::move(description), std::move(schedule)),
      view_(*this, simulation_),
      // A log write that fails inside a cycle ends log writing; the cycles go on.
      log_([this](const IoError& error) { logDropped(error); }) {
    attach(view_);
    Caption = "simulation";
    Color = clWhite;
    setRestoredBounds(restoredWindow.left, restoredWindow.top, restoredWindow.clientWidth,
                      restoredWindow.clientHeight);
    setStayOnTop(true);
    setWindowState(wsMaximized);
    setIcon(windowIcon());

    OnPaint = [this] { initialisieren(); };
    OnClick = [this] { neuzeichnen(); };
    OnKeyPress = [this](char key) { auswahl(key); };
    OnClose = [this] { abfrage(); };
    StaticText1.OnMouseDown = [this](TMouseButton button) { mauszyklus(button); };
    StaticText11.OnClick = [this] { uzyklen(); };
    StaticText9.OnClick = [this] { neuinitialisieren(); };
    StaticText2.OnClick = [this] { zustandsausgabe(); };
    StaticText3.OnClick = [this] { druckausgabe(); };
    StaticText4.OnClick = [this] { logstart(); };
    StaticText5.OnClick = [this] { logende(); };
}

// Serves both the paint event and the restart: simulation_.initialised decides whether the
// simulation is set up or the network is only drawn again.
void TForm1::initialisieren() {
    if (!simulation_.initialised) {
        simulation_.initialise();
    } else {
        view_.redrawNetwork();
    }
}

void TForm1::zyklus() {
    simulation_.zyklus();
}

// stopFlag is set before zyklus() and tells it how far to go: true for a single cycle on the space
// key, false for a run until stop on 'u'. Once scheduleDone is set 'u' does nothing, while the
// space key is not held back by it.
void TForm1::auswahl(char key) {
    if (key == ' ') {
        simulation_.stopFlag = true;
        zyklus();
    }
    if (key == 'u' && !simulation_.scheduleDone) {
        Cursor = crHourGlass;
        simulation_.stopFlag = false;
        zyklus();
        Cursor = crDefault;
    }
    if (key == 'q') {
        application().halt(0);
    }
}

// Every mouse button runs a single cycle, as the space key does.
void TForm1::mauszyklus(TMouseButton) {
    simulation_.stopFlag = true;
    zyklus();
}

void TForm1::uzyklen() {
    // Same condition as for the 'u' key; neuinitialisieren() clears scheduleDone and so makes a
    // run possible again.
    if (simulation_.scheduleDone)
        return;
    Cursor = crHourGlass;
    // The control carries a cursor of its own, so the hourglass is set on it as well as on the
    // window.
    StaticText11.Cursor = crHourGlass;
    simulation_.stopFlag = false;
    zyklus();
    StaticText11.Cursor = crHandPoint;
    Cursor = crDefault;
}

void TForm1::neuzeichnen() {
    view_.redrawNetwork();
}

void TForm1::neuinitialisieren() {
    zn::Canvas& c = Canvas();
    c.Pen.Color = clWhite;
    c.Rectangle(restartClearFrom, restartClearFrom, Width(), Height() - restartKeptBottom);
    c.Pen.Color = clBlack;
    // Every drawing shows at once, as in a run: the cleared area and the indicator are on the
    // window while the initialisation works.
    application().keepAlive();
    // Must come before initialisieren(), which would otherwise only redraw the network and leave
    // the simulation as it was.
    simulation_.initialised = false;
    StaticText10.Visible = true;
    StaticText10.Cursor = crHourGlass;
    StaticText9.Cursor = crHourGlass;
    Cursor = crHourGlass;
    view_.drawTopBar();
    application().keepAlive();
    initialisieren();
    StaticText10.Visible = false;
    StaticText10.Cursor = crDefault;
    StaticText9.Cursor = crDefault;
    Cursor = crDefault;
    StaticText9.Cursor = crHandPoint;
    Cursor = crDefault;
    // Lets the 'u' key and the run control work again, which start no run while this is true.
    simulation_.scheduleDone = false;
}

template <class Write>
void TForm1::reported(Write&& write) {
    // The exception ends here once it is shown, so the calling handler still reaches the lines
    // that put cursors and captions back. Anything not derived from std::exception passes through.
    try {
        write();
    } catch (const std::exception& error) {
        application().reportError(error);
    }
}

void TForm1::zustandsausgabe() {
    // The dashes show and the command's caption is hidden while the dump is written; both are
    // switched back before drawTopBar(), so the bar is drawn with the controls in their final
    // state.
    StaticText8.Visible = true;
    StaticText8.Cursor = crHourGlass;
    StaticText2.Visible = false;
    StaticText9.Cursor = crHourGlass;
    Cursor = crHourGlass;
    reported([this] { writeStateDump(simulation_); });
    StaticText9.Cursor = crHandPoint;
    Cursor = crDefault;
    StaticText8.Visible = false;
    StaticText8.Cursor = crDefault;
    StaticText2.Visible = true;
    view_.drawTopBar();
}

void TForm1::druckausgabe() {
    StaticText7.Visible = true;
    StaticText3.Cursor = crHourGlass;
    StaticText7.Cursor = crHourGlass;
    Cursor = crHourGlass;
    reported([this] { writePrint(Canvas(), Width(), Height(), simulation_.settings); });
    StaticText7.Visible = false;
    StaticText7.Cursor = crDefault;
    StaticText3.Cursor = crHandPoint;
    Cursor = crDefault;
    view_.drawTopBar();
}

void TForm1::logstart() {
    // A log that cannot be created leaves the window as it was; the platform reports it.
    log_.logstart(simulation_.settings);
    // Reached only when logstart() has not thrown: the call does not go through reported(), so an
    // exception leaves the handler before a caption changes.
    StaticText6.Visible = true;
    StaticText5.Visible = true;
}

void TForm1::logende() {
    // Goes through reported() so that a failure while ending the log still sets the captions back
    // and clears logActive.
    reported([this] { log_.logende(simulation_.settings); });
    StaticText4.Visible = true;
    StaticText6.Visible = false;
    StaticText5.Visible = false;
    simulation_.settings.logActive = false;
    view_.drawTopBar();
}

// Called by log_ through the function the constructor gave it, in the middle of a cycle; it shows
// the error instead of throwing, so the cycles can go on.
void TForm1::logDropped(const IoError& error) {
    application().reportError(error);
    // The captions say what is so: the log is closed and may be opened again.
    StaticText4.Visible = true;
    StaticText6.Visible = false;
    StaticText5.Visible = false;
    view_.drawTopBar();
}

void TForm1::abfrage() {
    // Ends the log only if one is open. Unlike in logende(), no caption is touched, as the window
    // is closing.
    if (log_.logOpen())
        log_.logende(simulation_.settings);
}

void TForm1::beginInitialisation() {
    ViewHooks::beginInitialisation();
    Cursor = crHourGlass;
}

void TForm1::applyViewSettings() {
    StaticText4.Visible = false;
    ViewHooks::applyViewSettings();
}

void TForm1::showTitle(std::string_view title) {
    Caption = std::string(title);
}

// Takes back the hourglass that beginInitialisation() set on the window.
void TForm1::endInitialisation() {
    Cursor = crDefault;
}

void TForm1::logStep() {
    log_.logStep(simulation_.settings);
}

void TForm1::cycleDone() {
    application().keepAlive();
}

void TForm1::reportError(const std::exception& error) {
    application().reportError(error);
}

}  // namespace zn
