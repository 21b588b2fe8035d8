// Losing the display: the program's connection killed, or the server ending, ends the program
// with one line of its own and status 1; so does its window destroyed by another client.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "CloseRequest.h"
#include "ProgramFixture.h"

namespace zn::e2e {
namespace {

const std::string lostLine = "zellnetz: the connection to the display was lost\n";

class ConnectionKilled : public ProgramTest {};

TEST_F(ConnectionKilled, EndsWithOneLineAndStatusOne) {
    windowImage();
    shell("xdotool windowkill " + window_);
    EXPECT_EQ(waitForExit(5000), 1);
    EXPECT_EQ(programErrors(), lostLine);
}

class WindowDestroyed : public ProgramTest {};

TEST_F(WindowDestroyed, EndsWithOneLineAndStatusOne) {
    windowImage();
    destroyWindow(std::stoul(window_));
    EXPECT_EQ(waitForExit(5000), 1);
    EXPECT_EQ(programErrors(), "zellnetz: the window was destroyed from outside\n");
}

// A display server of the test's own, which the test ends.
class ServerEnds : public ProgramTest {
  protected:
    static void SetUpTestSuite() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server_ = fork();
        if (server_ == 0) {
            close(fds[0]);
            std::freopen("/dev/null", "w", stderr);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        start({{}, {}, {}, {}, ":" + number, ""});
    }
    static void TearDownTestSuite() {
        ProgramTest::TearDownTestSuite();
        endServer();
    }
    static void endServer() {
        if (server_ <= 0)
            return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }

    static pid_t server_;
};

pid_t ServerEnds::server_ = -1;

TEST_F(ServerEnds, EndsWithOneLineAndStatusOne) {
    endServer();
    EXPECT_EQ(waitForExit(5000), 1);
    EXPECT_EQ(programErrors(), lostLine);
}

}  // namespace
}  // namespace zn::e2e
