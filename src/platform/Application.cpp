// The message loop: each event goes to its handler, what the handler leaves invalid is painted
// once it has returned, and the changed part of the canvas is presented.
#include "platform/Application.h"

#include "platform/Cp1252.h"
#include "platform/Fonts.h"
#include "platform/StaticText.h"

namespace zn {

Application::Application(std::unique_ptr<Backend> backend)
    : Application(std::move(backend), std::make_unique<Fonts>()) {}

Application::Application(std::unique_ptr<Backend> backend, std::unique_ptr<Fonts> fonts)
    : backend_(std::move(backend)), fonts_(std::move(fonts)) {}

// Defined here, where Fonts is a complete type: the header only declares it, and the unique_ptr
// must be able to delete it.
Application::~Application() = default;

template <class F>
void Application::guarded(F&& handler) {
    // Only exceptions derived from std::exception are reported and survived; anything else a
    // handler throws passes through to the caller.
    try {
        handler();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void Application::Run() {
    if (!main_ || terminated_)
        return;
    // A second call of Run, after the event queue ran dry, skips this block and goes on with the
    // window already open.
    if (!windowOpen_) {
        windowOpen_ = true;
        const Rect restored = main_->restoredClient();
        backend_->openWindow({cp1252ToUtf8(main_->Caption.get()),
                              main_->client(),
                              restored,
                              {restored.left - Form::frameSide, restored.top - Form::frameTop},
                              main_->StayOnTop(),
                              main_->WindowState() == wsMaximized,
                              main_->Icon()});
        main_->show();
        paintForms();
        updateCursor();
        presentAll();
    }
    while (!terminated_) {
        // A paint handler can leave an area invalid again (it hid a control): that paint, too,
        // happens before the loop waits for the next event.
        if (main_->needsPaint()) {
            paintForms();
            updateCursor();
            present();
        }
        const std::optional<Event> event = backend_->nextEvent();
        if (!event)
            return;
        dispatch(*event);
        // After a handler that closed or halted the program, nothing more is painted or presented.
        if (terminated_)
            return;
        paintForms();
        updateCursor();
        present();
    }
}

void Application::dispatch(const Event& event) {
    Form& form = *main_;
    const bool onClient = form.onClient(event.at);
    switch (event.kind) {
        case Event::Key:
            guarded([&] {
                if (form.OnKeyPress)
                    form.OnKeyPress(event.key);
            });
            break;
        case Event::MouseDown: {
            if (!onClient)
                break;
            StaticText* control = form.controlAt(event.at);
            if (event.button == mbLeft) {
                // The flag is needed because a null pressedControl_ stands for a press on the bare
                // client area, not for the lack of a press.
                leftPressed_ = true;
                pressedControl_ = control;
            }
            if (control && control->OnMouseDown) {
                guarded([&] { control->OnMouseDown(event.button); });
            }
            break;
        }
        case Event::MouseUp:
            mouseUp(event);
            break;
        case Event::MouseMove:
            break;
        case Event::Close:
            close();
            break;
        case Event::Expose:
            presentAll();
            break;
        case Event::Resize:
            // Painting comes before presentAll, so the resized window is shown with its new
            // content in one update.
            form.setClientSize(event.width, event.height);
            paintForms();
            presentAll();
            break;
        case Event::Command:
            guarded([&] {
                if (form.OnCommand)
                    form.OnCommand();
            });
            break;
    }
}

// A click is a left press and release on the same target: one control, or the client area
// outside the controls.
void Application::mouseUp(const Event& event) {
    if (event.button != mbLeft || !leftPressed_)
        return;
    // Cleared before the position tests, so a release outside the client area or on another
    // control still ends the press.
    leftPressed_ = false;
    Form& form = *main_;
    if (!form.onClient(event.at))
        return;
    StaticText* control = form.controlAt(event.at);
    // A press on control A released on B, or on the bare client area (null), gives no click; two
    // nulls match and click the form.
    if (control != pressedControl_)
        return;
    if (control) {
        if (control->OnClick)
            guarded([&] { control->OnClick(); });
    } else if (form.OnClick) {
        guarded([&] { form.OnClick(); });
    }
}

void Application::paintForms() {
    if (main_ && main_->needsPaint())
        guarded([&] { main_->paint(); });
}

void Application::present() {
    if (!windowOpen_)
        return;
    const std::vector<Rect> boxes = main_->Canvas().takeChanged();
    if (!boxes.empty())
        backend_->present(main_->Canvas(), boxes);
}

void Application::presentAll() {
    if (!windowOpen_)
        return;
    // Taken and dropped, since the whole canvas goes out now; left in place, these boxes would be
    // sent a second time by the next present().
    main_->Canvas().takeChanged();
    backend_->presentAll(main_->Canvas());
}

void Application::keepAlive() {
    // There is no paintForms here: areas left invalid wait until the handler has returned, and
    // only what is already drawn on the canvas is shown.
    backend_->pump();
    updateCursor();
    present();
}

void Application::reportError(const std::exception& error) {
    errors_.emplace_back(error.what());
    backend_->showError(cp1252ToUtf8(error.what()));
}

void Application::close() {
    // An OnClose that throws is reported, and the loop ends all the same.
    if (main_ && main_->OnClose)
        guarded([&] { main_->OnClose(); });
    terminated_ = true;
}

void Application::halt(int code) {
    // Both members are set before the backend call, which may end the process; when it returns
    // instead, Run sees terminated_ and stops.
    haltCode_ = code;
    terminated_ = true;
    backend_->halt(code);
}

void Application::formCaptionChanged(Form& form) {
    // Before the window opens there is no title to change: Run passes the caption of that moment
    // to openWindow.
    if (windowOpen_ && &form == main_)
        backend_->setTitle(cp1252ToUtf8(form.Caption.get()));
}

void Application::updateCursor() {
    if (!windowOpen_)
        return;
    backend_->setCursor(main_->cursorAt(backend_->pointer()));
}

}  // namespace zn
