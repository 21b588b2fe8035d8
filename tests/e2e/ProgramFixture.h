// The fixture of the end-to-end tests: the real program runs once per test file under the X
// display; tests drive it with xdotool, wait until it is idle and compare its window, pixel for
// pixel, with what the headless backend draws for the same events.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "XwdImage.h"
#include "platform/Events.h"

namespace zn::e2e {

// The output of a shell command; throws std::runtime_error when it fails.
std::string shell(const std::string& command);

// How a test suite starts the program.
struct Launch {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;  // "NAME=value", added to the test's own
    // What the window runs, for the headless replay; the built-in texts when empty.
    std::vector<std::string> description;
    std::vector<std::string> schedule;
    // Another display than the test's own (":N"), for a test that ends its server.
    std::string display;
    // Another build of the window program than zellnetz.
    std::string program;
};

class ProgramTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Starts the program in the work folder, its standard error kept in a file, and waits for
    // its window.
    static void start(const Launch& launch);

    // The window's client area on the screen.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static Geometry geometry();
    static std::string windowName();

    // Input, sent to the program and recorded for the headless replay. Keys are ASCII only.
    static void type(const std::string& keys);
    static void click(int x, int y, TMouseButton button = mbLeft);

    // The screen after the program has stopped changing it.
    static Image waitIdle();
    // The window's client area once idle.
    static Image windowImage();
    // What the headless backend shows after the events sent so far.
    static Image headlessImage();
    // Compares the two and, when they differ, writes both under the build folder, named by the
    // test.
    static void expectMatchesHeadless();

    // Ends the program with a close request and returns its exit code.
    static int closeProgram();
    // Asks the window to close as its close button does (WM_DELETE_WINDOW).
    static void pressCloseButton();
    // The program's exit code once it has ended by itself; -1 when it is still running after
    // the time.
    static int waitForExit(int milliseconds);
    // What the program has written to its standard error so far.
    static std::string programErrors();
    // Resizes the window's client area as a user would, and waits until the program has it.
    static void resize(int width, int height);

    // The folder the program runs in.
    static std::string workFolder();

    static pid_t pid_;
    static std::string window_;
    static std::vector<Event> events_;
    static Launch launch_;
};

}  // namespace zn::e2e
