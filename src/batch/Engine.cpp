// The plain engine (the simulation with the batch hooks) and the window engine (the program's
// window on the headless backend, driven by key presses).
#include "batch/Engine.h"

#include "batch/BatchForm.h"
#include "batch/BatchHooks.h"
#include "output/PrintFile.h"
#include "platform/Application.h"
#include "platform/HeadlessBackend.h"
#include "sim/Simulation.h"

namespace zn::batch {

namespace {

class PlainEngine : public Engine {
  public:
    PlainEngine(Text description, Text schedule)
        : simulation_(hooks_, std::move(description), std::move(schedule)) {
        hooks_.observers.watch(simulation_);
    }

    Simulation& simulation() override { return simulation_; }
    Observers& observers() override { return hooks_.observers; }
    void start() override { simulation_.initialise(); }
    void singleCycle() override { simulation_.singleCycle(); }
    void runUntilStop() override { simulation_.runUntilStop(); }
    std::string firstError() const override { return hooks_.firstError(); }

  private:
    BatchHooks hooks_;
    Simulation simulation_;
};

class HeadlessWindow : public WindowEngine {
  public:
    HeadlessWindow(Text description, Text schedule)
        : backend_(new HeadlessBackend()),
          app_(std::unique_ptr<Backend>(backend_)),
          form_(app_.CreateForm<BatchForm>(std::move(description), std::move(schedule))) {}

    Simulation& simulation() override { return form_.simulation(); }
    Observers& observers() override { return form_.observers; }
    void start() override { app_.Run(); }
    void singleCycle() override { press(' '); }
    void runUntilStop() override { press('u'); }
    std::string firstError() const override {
        return app_.reportedErrors().empty() ? std::string() : app_.reportedErrors().front();
    }
    const Canvas& clientArea() const override { return form_.Canvas(); }
    TForm1& window() override { return form_; }

    // The writers of the print command, on the window's canvas as the command finds it; the
    // command's busy indicator lies in the strip above the printed rows, so it changes nothing.
    void print(OutputFile& file, bool bitmap) override {
        if (bitmap)
            writeBitmapFile(form_.Canvas(), form_.Width(), form_.Height(), file);
        else
            writePrintFile(form_.Canvas(), form_.Width(), form_.Height(),
                           form_.simulation().settings, file);
    }

  private:
    void press(char key) {
        backend_->pushKey(key);
        app_.Run();
    }

    HeadlessBackend* backend_;  // owned by the application
    Application app_;
    BatchForm& form_;
};

}  // namespace

std::unique_ptr<Engine> makePlainEngine(Text description, Text schedule) {
    return std::make_unique<PlainEngine>(std::move(description), std::move(schedule));
}

std::unique_ptr<WindowEngine> makeWindowEngine(Text description, Text schedule) {
    return std::make_unique<HeadlessWindow>(std::move(description), std::move(schedule));
}

}  // namespace zn::batch
