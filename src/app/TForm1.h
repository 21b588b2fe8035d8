// The program's one window: its stored properties, its eleven static-text controls declared (and
// so created) in the order of its form description, the simulation it shows and its handlers.
#pragma once

#include <string_view>

#include "output/Log.h"
#include "platform/Form.h"
#include "platform/StaticText.h"
#include "sim/Simulation.h"
#include "view/NetworkView.h"
#include "view/ViewHooks.h"
#include "view/ViewWindow.h"

namespace zn {

class Application;

// The window is what the view draws on and what the simulation calls back into: the drawings go
// to the view, the log step to the log, and every cycle lets the window show itself.
class TForm1 : public Form, public ViewWindow, public ViewHooks {
  public:
    explicit TForm1(Application& app);
    // The same window over another description and schedule.
    TForm1(Application& app, Text description, Text schedule);

    StaticText StaticText1;
    StaticText StaticText2;
    StaticText StaticText3;
    StaticText StaticText4;
    StaticText StaticText5;
    StaticText StaticText6;
    StaticText StaticText8;
    StaticText StaticText9;
    StaticText StaticText7;
    StaticText StaticText10;
    StaticText StaticText11;

    // The handlers, bound to the window's and the controls' events by the constructor.
    void initialisieren();
    void zyklus();
    void auswahl(char key);
    void zustandsausgabe();
    void druckausgabe();
    void logstart();
    void logende();
    void neuinitialisieren();
    void neuzeichnen();
    void abfrage();
    void uzyklen();
    void mauszyklus(TMouseButton button);

    Simulation& simulation() { return simulation_; }
    Log& log() { return log_; }

    // What the view draws on.
    zn::Canvas& canvas() override { return Canvas(); }
    int Width() const override { return Form::Width(); }
    int Height() const override { return Form::Height(); }
    void setCursor(TCursor cursor) override { Cursor = cursor; }

    // What the simulation asks of the window.
    void beginInitialisation() override;
    void applyViewSettings() override;
    void showTitle(std::string_view title) override;
    void endInitialisation() override;
    void logStep() override;
    void cycleDone() override;
    void reportError(const std::exception& error) override;

  private:
    // Runs a writer of a hidden command; a failure is shown to the user and the command goes on
    // to restore the window.
    template <class Write>
    void reported(Write&& write);
    // The log step could not write: the log is dropped and its captions go back to "closed".
    void logDropped(const IoError& error);

    Simulation simulation_;
    NetworkView view_;
    Log log_;
};

}  // namespace zn
