// Starting and ending the program, xdotool input, xwd screenshots and the headless replay.
#include "ProgramFixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "CloseRequest.h"
#include "app/TForm1.h"
#include "model/BuiltinNetwork.h"
#include "platform/Application.h"
#include "platform/HeadlessBackend.h"

namespace zn::e2e {

// Runs the real program as a child process, drives its window with xdotool and checks the picture
// against a headless replay. start forks and executes the program and stores its window id, which
// the later calls need. The input methods send real input and append the same events to events_.
// expectMatchesHeadless waits for a still screen, replays the whole list in a fresh form and
// compares the pixels. Process, window and event list are static, so the tests of a suite share
// them and build on the input sent before.
pid_t ProgramTest::pid_ = -1;
std::string ProgramTest::window_;
std::vector<Event> ProgramTest::events_;
Launch ProgramTest::launch_;

namespace {

using namespace std::chrono_literals;

// Collects the command's whole standard output; its standard error is not captured. With check
// set, any nonzero status throws and the output is lost.
std::string run(const std::string& command, bool check) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run: " + command);
    std::string out;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    // Releasing the pipe first keeps the unique_ptr from closing it a second time; the deleter
    // only acts when an exception leaves the loop above.
    const int status = pclose(pipe.release());
    if (check && status != 0)
        throw std::runtime_error("failed: " + command);
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// Dumps the whole root window, so positions in the image are screen coordinates and a window has
// to be cropped out of it.
Image screenshot() {
    return readXwd(shell("xwd -root -silent"));
}

// Outside a running test, as in suite setup, there is no current test and the name falls back to
// "suite".
std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "suite";
}

}  // namespace

std::string shell(const std::string& command) {
    return run(command, true);
}

std::string ProgramTest::workFolder() {
    return (std::filesystem::path(ZN_E2E_OUTPUT) / "work").string();
}

void ProgramTest::SetUpTestSuite() {
    start({});
}

void ProgramTest::start(const Launch& launch) {
    // The replay begins with a fresh form, so events of an earlier launch must not remain in the
    // list.
    events_.clear();
    launch_ = launch;
    const std::string work = workFolder();
    std::filesystem::create_directories(work);
    // The child opens this path after its chdir, so a relative output folder would resolve to a
    // different place there.
    const std::string errors = work + "/stderr.txt";
    std::vector<std::string> argv{launch.program.empty() ? ZN_PROGRAM : launch.program};
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    // execv wants a null-terminated array of mutable pointers. They point into the strings of
    // argv, which must not change or go away before the call.
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // The program writes its files into the current folder.
        if (chdir(work.c_str()) != 0 || !std::freopen(errors.c_str(), "w", stderr))
            _exit(127);
        // putenv keeps the pointer instead of copying the text; the strings in launch outlive the
        // execv that follows.
        for (const std::string& e : launch.environment)
            putenv(const_cast<char*>(e.c_str()));
        // Set after the environment list, so a display given here wins over a DISPLAY entry in
        // that list.
        if (!launch.display.empty())
            setenv("DISPLAY", launch.display.c_str(), 1);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers that the
        // child inherited from the test process.
        _exit(127);
    }
    ASSERT_GT(pid_, 0);
    const std::string display = launch.display.empty() ? "" : "DISPLAY=" + launch.display + " ";
    // The status of the pipeline is that of head, so a timeout in xdotool does not throw here; it
    // shows up as an empty window id.
    window_ = trimmed(shell(display + "timeout 20 xdotool search --sync --onlyvisible --pid " +
                            std::to_string(pid_) + " | head -n 1"));
    ASSERT_FALSE(window_.empty()) << "the program's window did not appear";
    // Keys go to the focused window; there is no window manager to give it the focus.
    shell(display + "xdotool windowfocus --sync " + window_);
}

std::string ProgramTest::programErrors() {
    std::ifstream in(workFolder() + "/stderr.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void ProgramTest::resize(int width, int height) {
    events_.push_back(Event::resize(width, height));
    shell("xdotool windowsize " + window_ + " " + std::to_string(width) + " " +
          std::to_string(height));
    // Polls up to 100 times, 50 ms apart, so about five seconds plus the time the xdotool calls
    // take.
    for (int i = 0; i < 100; ++i) {
        const Geometry g = geometry();
        if (g.width == width && g.height == height)
            return;
        std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the window did not take the size " << width << "x" << height;
}

void ProgramTest::TearDownTestSuite() {
    if (pid_ > 0)
        closeProgram();
}

// Sends the signal, then polls for about five seconds. A program that has not ended by then is
// killed and reported as -1, the same value as when none is running.
int ProgramTest::closeProgram() {
    if (pid_ <= 0)
        return -1;
    // SIGTERM ends the program as its close button does.
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Once reaped, the process id may be reused by the system; clearing it keeps the suite
            // teardown from signalling it.
            pid_ = -1;
            // A death by signal is reported as a shell does it: signal 11 gives 139.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
}

// Checks before each sleep, so 100 ms means checks at 0, 50 and 100. On a timeout pid_ stays set,
// and closeProgram can still end the program.
int ProgramTest::waitForExit(int milliseconds) {
    if (pid_ <= 0)
        return -1;
    int status = 0;
    for (int waited = 0; waited <= milliseconds; waited += 50) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    return -1;
}

// Does not collect the exit status; waitForExit or closeProgram does that afterwards.
void ProgramTest::pressCloseButton() {
    sendCloseRequest(std::stoul(window_));
}

ProgramTest::Geometry ProgramTest::geometry() {
    std::istringstream in(shell("xdotool getwindowgeometry --shell " + window_));
    Geometry g;
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        // Converted before the key is looked at, so every line with an equals sign must carry a
        // number, or stoi throws.
        const int value = std::stoi(line.substr(eq + 1));
        if (key == "X")
            g.x = value;
        if (key == "Y")
            g.y = value;
        if (key == "WIDTH")
            g.width = value;
        if (key == "HEIGHT")
            g.height = value;
    }
    return g;
}

std::string ProgramTest::windowName() {
    return trimmed(shell("xdotool getwindowname " + window_));
}

void ProgramTest::type(const std::string& keys) {
    for (char c : keys) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            throw std::invalid_argument("only printable ASCII can be typed");
        }
        events_.push_back(Event::keyChar(c));
    }
    // The text goes through the shell in single quotes. A quote inside it closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted;
    for (char c : keys) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    // The double dash keeps text that begins with a dash from being read as an option.
    shell("xdotool type --delay 20 -- '" + quoted + "'");
}

// x and y count from the window's client area. The recorded events keep them as they are, while
// xdotool gets them with the window's screen position added.
void ProgramTest::click(int x, int y, TMouseButton button) {
    const Geometry g = geometry();
    const int xButton = button == mbLeft ? 1 : button == mbMiddle ? 2 : 3;
    events_.push_back(Event::mouseMove(x, y));
    events_.push_back(Event::mouseDown(x, y, button));
    events_.push_back(Event::mouseUp(x, y, button));
    const std::string to = std::to_string(g.x + x) + " " + std::to_string(g.y + y);
    // A synchronous move to where the pointer already is would wait for motion that never comes.
    const std::string at = shell("xdotool getmouselocation --shell");
    // The line end belongs to the search text: without it, X=23 would also be found in X=230.
    const bool there = at.find("X=" + std::to_string(g.x + x) + "\n") != std::string::npos &&
                       at.find("Y=" + std::to_string(g.y + y) + "\n") != std::string::npos;
    if (!there)
        shell("xdotool mousemove --sync " + to);
    shell("xdotool click " + std::to_string(xButton));
}

// Idle means two equal screenshots in a row, 100 ms apart. A program that works without changing
// the screen looks idle too, so such a phase needs a wait of its own.
Image ProgramTest::waitIdle() {
    Image last = screenshot();
    for (int i = 0; i < 600; ++i) {
        std::this_thread::sleep_for(100ms);
        Image next = screenshot();
        if (next == last)
            return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the screen never came to rest";
    return last;
}

Image ProgramTest::windowImage() {
    // The geometry is read only after the screen rests, so the box fits the picture it is cut
    // from.
    const Image screen = waitIdle();
    const Geometry g = geometry();
    return crop(screen, g.x, g.y, g.width, g.height);
}

Image ProgramTest::headlessImage() {
    const Image screen = screenshot();
    // The replay gets a screen as large as the real one, since a maximized window takes its size
    // from it.
    auto b = std::make_unique<HeadlessBackend>(Rect{0, 0, screen.width, screen.height});
    // Taken before the move, because b is empty afterwards and the events still have to be pushed.
    HeadlessBackend& backend = *b;
    Application app(std::move(b));
    TForm1& form =
        launch_.description.empty()
            ? app.CreateForm<TForm1>()
            : app.CreateForm<TForm1>(launch_.description,
                                     launch_.schedule.empty() ? scheduleText() : launch_.schedule);
    // The complete input since start is queued before Run, and the canvas is read once Run has
    // returned.
    for (const Event& e : events_)
        backend.push(e);
    app.Run();
    const zn::Canvas& canvas = form.Canvas();
    Image image{canvas.width(), canvas.height(), {}};
    image.pixels.assign(canvas.data(),
                        canvas.data() + static_cast<std::size_t>(canvas.width()) * canvas.height());
    return image;
}

void ProgramTest::expectMatchesHeadless() {
    const Image shown = windowImage();
    const Image expected = headlessImage();
    const Difference d = compare(shown, expected);
    // A count of -1 stands for different sizes, so only zero is a match.
    if (d.count == 0)
        return;
    const std::string base = std::string(ZN_E2E_OUTPUT) + "/" + testName();
    writePpm(shown, base + ".window.ppm");
    writePpm(expected, base + ".headless.ppm");
    ADD_FAILURE() << "the window differs from the headless image: "
                  << (d.count < 0 ? std::string("sizes ") + std::to_string(shown.width) + "x" +
                                        std::to_string(shown.height) + " and " +
                                        std::to_string(expected.width) + "x" +
                                        std::to_string(expected.height)
                                  : std::to_string(d.count) + " pixels, the first at " +
                                        std::to_string(d.x) + "," + std::to_string(d.y))
                  << "; both images are in " << base << ".*.ppm";
}

}  // namespace zn::e2e
