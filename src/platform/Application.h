// The application object: creates the forms, runs the message loop over a backend, paints what
// handlers leave invalid, keeps the window alive during long handlers, reports what handlers
// throw, and ends the program.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/Form.h"

namespace zn {

class Fonts;
class StaticText;

class Application {
  public:
    explicit Application(std::unique_ptr<Backend> backend);
    // With fonts already found and opened (the program does that while the display starts).
    Application(std::unique_ptr<Backend> backend, std::unique_ptr<Fonts> fonts);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Nothing is left to set up after the constructor; kept for the order of the program start.
    void Initialize() {}
    // The first form created becomes the main window.
    template <class T, class... Args>
    T& CreateForm(Args&&... args) {
        auto form = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *form;
        forms_.push_back(std::move(form));
        if (!main_)
            main_ = &ref;
        return ref;
    }
    // Shows the main window and handles events until it closes or the program ends. A headless
    // backend also returns when its queue runs dry; a later call goes on from there.
    void Run();

    // For a handler that runs long: keeps the window alive and shows what was drawn so far.
    // Events stay queued until the handler has returned.
    void keepAlive();
    // Shows a failure to the user and keeps a record of it; the program goes on.
    void reportError(const std::exception& error);
    // Ends the program at once with the code (headless: the loop stops and the code is kept).
    void halt(int code);
    // What the window's close button does: the main window's close handler, and the loop ends.
    void close();

    bool terminated() const { return terminated_; }
    std::optional<int> haltCode() const { return haltCode_; }
    const std::vector<std::string>& reportedErrors() const { return errors_; }

    Form* MainForm() const { return main_; }
    Backend& backend() { return *backend_; }
    Fonts& fonts() { return *fonts_; }

    // Form side.
    void formCaptionChanged(Form& form);
    void updateCursor();

  private:
    template <class F>
    void guarded(F&& handler);
    void dispatch(const Event& event);
    void mouseUp(const Event& event);
    void paintForms();
    void present();
    void presentAll();

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Fonts> fonts_;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* main_ = nullptr;
    bool windowOpen_ = false;
    bool terminated_ = false;
    std::optional<int> haltCode_;
    std::vector<std::string> errors_;
    // The target of a left button press still held: a control, or the client area (null).
    bool leftPressed_ = false;
    StaticText* pressedControl_ = nullptr;
};

}  // namespace zn
