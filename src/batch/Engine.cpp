// The plain engine (the simulation with the batch hooks) and the window engine (the program's
// window on the headless backend, driven by key presses).
#include "batch/Engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/BatchForm.h"
#include "platform/Application.h"
#include "platform/HeadlessBackend.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"

namespace zn::batch {

namespace {

class PlainEngine : public Engine {
  public:
    PlainEngine(std::vector<std::string> description, std::vector<std::string> schedule)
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

// A key that the window's key handler ignores: handling it lets the window paint what its
// last command left invalid, as a real window does once a command has returned.
constexpr char idleKey = 'x';

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

class HeadlessWindow : public WindowEngine {
  public:
    HeadlessWindow(std::vector<std::string> description, std::vector<std::string> schedule)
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

    void print(const std::string& path, bool bitmap) override {
        // The command writes into the current folder under its own name; it runs in a fresh
        // folder beside the target, whose file then takes the target's name.
        std::string folder = directoryOf(path) + "/.zellnetz-batch-XXXXXX";
        if (!::mkdtemp(folder.data()))
            throw IoError(path, std::strerror(errno));
        const char* ownName = bitmap ? "bild.bmp" : "bild.pcl";
        const std::string written = folder + "/" + ownName;
        std::string failure = runInFolder(folder, bitmap);
        if (failure.empty() && std::rename(written.c_str(), path.c_str()) != 0)
            failure = std::strerror(errno);
        std::remove(written.c_str());
        ::rmdir(folder.c_str());
        press(idleKey);
        if (!failure.empty())
            throw IoError(path, failure);
    }

  private:
    void press(char key) {
        backend_->pushKey(key);
        app_.Run();
    }

    // The print command run with the folder as the current one; what it reported, if anything.
    std::string runInFolder(const std::string& folder, bool bitmap) {
        const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (here < 0 || ::chdir(folder.c_str()) != 0) {
            const std::string reason = std::strerror(errno);
            if (here >= 0)
                ::close(here);
            return reason;
        }
        Settings& settings = form_.simulation().settings;
        const bool wasBitmap = settings.bitmapPrint;
        const std::size_t reported = app_.reportedErrors().size();
        settings.bitmapPrint = bitmap;
        form_.druckausgabe();
        settings.bitmapPrint = wasBitmap;
        std::string failure;
        if (::fchdir(here) != 0)
            failure = std::strerror(errno);
        ::close(here);
        if (app_.reportedErrors().size() > reported)
            failure = app_.reportedErrors().back();
        return failure;
    }

    HeadlessBackend* backend_;  // owned by the application
    Application app_;
    BatchForm& form_;
};

}  // namespace

std::unique_ptr<Engine> makePlainEngine(std::vector<std::string> description,
                                        std::vector<std::string> schedule) {
    return std::make_unique<PlainEngine>(std::move(description), std::move(schedule));
}

std::unique_ptr<WindowEngine> makeWindowEngine(std::vector<std::string> description,
                                               std::vector<std::string> schedule) {
    return std::make_unique<HeadlessWindow>(std::move(description), std::move(schedule));
}

}  // namespace zn::batch
