// The window's stored description: caption, geometry, style and the controls along the top.
#include "app/TForm1.h"

#include "platform/Application.h"

namespace zn {

namespace {

constexpr int barHeight = 17;

}  // namespace

TForm1::TForm1(Application& app)
    : Form(app),
      StaticText1(*this, {0, 0, 99, barHeight, "Space=Einzelzyklen", clYellow, crDefault, true}),
      StaticText2(*this, {264, 0, 89, barHeight, "Zustandsausgabe", clSilver, crHandPoint, false}),
      StaticText3(*this, {360, 0, 74, barHeight, "Druckausgabe", clSilver, crHandPoint, false}),
      StaticText4(*this, {448, 0, 68, barHeight,
                          "Logfile \xF6"
                          "ffnen",
                          clSilver, crHandPoint, true}),
      StaticText5(*this, {512, 0, 83, barHeight,
                          "Logfile schlie\xDF"
                          "en",
                          clRed, crHandPoint, false}),
      StaticText6(*this, {448, 0, 63, barHeight, "Logausgabe", clYellow, crDefault, false}),
      StaticText8(*this, {264, 0, 88, barHeight, std::string(28, '-'), clYellow, crDefault, false}),
      StaticText9(*this, {216, 0, 44, barHeight, "Neustart", clSilver, crHandPoint, true}),
      StaticText7(*this, {360, 0, 73, barHeight, std::string(23, '-'), clYellow, crDefault, false}),
      StaticText10(*this,
                   {216, 0, 46, barHeight, std::string(14, '-'), clYellow, crDefault, false}),
      StaticText11(*this,
                   {112, 0, 93, barHeight, "Simulation bis Stop", clSilver, crHandPoint, true}) {
    Caption = "simulation";
    Color = clWhite;
    setRestoredBounds(185, 118, 792, 573);
    setStayOnTop(true);
    setWindowState(wsMaximized);
}

}  // namespace zn
