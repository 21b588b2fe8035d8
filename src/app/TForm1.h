// The program's one window: its stored properties and its eleven static-text controls, declared
// (and so created) in the order of its form description.
#pragma once

#include "platform/Form.h"
#include "platform/StaticText.h"

namespace zn {

class Application;

class TForm1 : public Form {
  public:
    explicit TForm1(Application& app);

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
};

}  // namespace zn
