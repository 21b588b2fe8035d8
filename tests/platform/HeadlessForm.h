// A form of one type in an application on the headless backend, for tests that drive the event
// loop and the paints without a display.
#pragma once

#include <memory>

#include "platform/Application.h"
#include "platform/HeadlessBackend.h"

namespace zn {

template <typename FormType>
class HeadlessForm {
  protected:
    HeadlessForm() {
        auto b = std::make_unique<HeadlessBackend>();
        backend = b.get();
        app = std::make_unique<Application>(std::move(b));
        form = &app->CreateForm<FormType>();
    }

    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Application> app;
    FormType* form = nullptr;
};

}  // namespace zn
