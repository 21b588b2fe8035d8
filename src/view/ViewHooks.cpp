// The view's side of the simulation hooks.
#include "view/ViewHooks.h"

namespace zn {

// The simulation can call its hooks before attach has run, so each of them tests view_ first. A
// call that comes too early is dropped and not made up for once a view is attached.
void ViewHooks::beginInitialisation() {
    if (view_ != nullptr)
        view_->setDrawingFont();
}

void ViewHooks::applyViewSettings() {
    if (view_ != nullptr)
        view_->drawTopBar();
}

void ViewHooks::drawNetwork() {
    if (view_ != nullptr)
        view_->drawNetwork();
}

void ViewHooks::drawRefractoryEnd(TZelle& cell) {
    if (view_ != nullptr)
        view_->drawRefractoryEnd(cell);
}

void ViewHooks::drawCycleView() {
    if (view_ != nullptr)
        view_->drawCycleView();
}

void ViewHooks::drawCycleNumber() {
    if (view_ != nullptr)
        view_->drawCycleNumber();
}

void ViewHooks::drawNetError() {
    if (view_ != nullptr)
        view_->drawNetError();
}

}  // namespace zn
