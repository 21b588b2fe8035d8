// The program's side of the page's scripting interface (window.zellnetz, docs/web.md): the
// explorer's commands arrive as events of the page's queue and their outcomes go back to the
// promises the page keeps; its questions are exports that the page calls while the program waits
// for input or yields within a run, and that never yield themselves.
#pragma once

#include <string>

#include "explore/Explorer.h"

namespace zn {

class TForm1;

class PageInterface {
  public:
    // Tells the page where to ask (Module.onPage) and takes the window's commands.
    explicit PageInterface(TForm1& window);
    // Tells the page that there is nobody to ask any more.
    ~PageInterface();
    PageInterface(const PageInterface&) = delete;
    PageInterface& operator=(const PageInterface&) = delete;

    explore::Explorer& explorer() { return explorer_; }
    // Keeps the text until the next answer, for the page to read.
    const char* answer(std::string text);

  private:
    // Takes the command at the front of the page's list, performs it and reports the outcome.
    void command();

    TForm1& window_;
    explore::Explorer explorer_;
    std::string answer_;
};

}  // namespace zn
