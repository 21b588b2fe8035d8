// What a replacing output does with each kind of thing that stands at its name: regular files,
// links, FIFOs, devices, sockets, folders, standard output, a folder it cannot write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Interrupt.h"
#include "platform/OutputFile.h"
#include "platform/ScratchFolder.h"
#include "platform/TemporaryFiles.h"

namespace zn {
namespace {

namespace fs = std::filesystem;

class OutputTargets : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        ignoreFileSizeSignal();
    }
    static struct stat statusOf(const std::string& file) {
        struct stat status {};
        EXPECT_EQ(::lstat(file.c_str(), &status), 0) << file;
        return status;
    }
    static void write(const std::string& name, const std::string& text) {
        OutputFile out(name, OutputFile::Mode::Replace);
        out.write(text);
        out.close();
    }
    // The reason of the IoError that writing `size` bytes to `name` ends with.
    static std::string failureWriting(const std::string& name, std::size_t size) {
        try {
            write(name, std::string(size, 'n'));
        } catch (const IoError& error) {
            EXPECT_EQ(error.file(), name);
            return error.reason();
        }
        return "no failure";
    }
};

// Files may grow to `bytes` while it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
};

TEST_F(OutputTargets, ARegularFileIsReplacedWithItsModeAndOwner) {
    const std::string name = path("zustand.txt");
    put(name, "old");
    ::chmod(name.c_str(), 0640);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(name.c_str(), 1234, 4321), 0);
    }
    const ino_t before = statusOf(name).st_ino;
    write(name, "new");
    const struct stat after = statusOf(name);
    EXPECT_EQ(contents(name), "new");
    EXPECT_NE(after.st_ino, before);  // a new file took the old one's place
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(after.st_uid, 1234u);
        EXPECT_EQ(after.st_gid, 4321u);
    }
    EXPECT_EQ(entries(), 1);
}

TEST_F(OutputTargets, ANewFileTakesTheUsualMode) {
    const mode_t old = ::umask(022);
    write(path("neu.txt"), "x");
    ::umask(old);
    EXPECT_EQ(statusOf(path("neu.txt")).st_mode & 07777, 0644u);
}

TEST_F(OutputTargets, AFailedReplacementLeavesTheOldFileAndNoTemporary) {
    const std::string name = path("zustand.txt");
    put(name, "old");
    {
        const FileSizeLimit limit(1000);
        EXPECT_EQ(failureWriting(name, 200000), "File too large");
    }
    EXPECT_EQ(contents(name), "old");
    EXPECT_EQ(entries(), 1);
}

TEST_F(OutputTargets, LinksAreFollowedAndStay) {
    fs::create_directory(dir_ / "sub");
    put(path("sub/real.txt"), "old");
    fs::create_symlink("sub/real.txt", dir_ / "second");
    fs::create_symlink("second", dir_ / "first");
    fs::create_symlink("sub/later.txt", dir_ / "dangling");
    write(path("first"), "new");
    write(path("dangling"), "made");
    EXPECT_TRUE(fs::is_symlink(dir_ / "first"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "second"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
    EXPECT_EQ(contents(path("sub/real.txt")), "new");
    EXPECT_EQ(contents(path("sub/later.txt")), "made");
    EXPECT_EQ(entries(), 4);
}

TEST_F(OutputTargets, ALinkLoopIsReported) {
    fs::create_symlink("b", dir_ / "a");
    fs::create_symlink("a", dir_ / "b");
    EXPECT_EQ(failureWriting(path("a"), 1), std::strerror(ELOOP));
}

// The bytes wait in a temporary until they are complete and are then copied into the file, so
// that its other links see them and a failure before that leaves the old content.
TEST_F(OutputTargets, AFileWithSeveralLinksIsWrittenInPlace) {
    const std::string name = path("a.txt");
    put(name, "old");
    fs::create_hard_link(name, dir_ / "b.txt");
    {
        OutputFile out(name, OutputFile::Mode::Replace);
        out.write("new");
        out.complete();
        EXPECT_EQ(contents(name), "old");
        EXPECT_FALSE(out.touchedInPlace());
        out.commit();
        EXPECT_TRUE(out.touchedInPlace());
    }
    EXPECT_EQ(contents(path("b.txt")), "new");
    EXPECT_EQ(statusOf(name).st_ino, statusOf(path("b.txt")).st_ino);
    const FileSizeLimit limit(1000);
    EXPECT_EQ(failureWriting(name, 200000), "File too large");
    EXPECT_EQ(contents(path("b.txt")), "new");
    EXPECT_EQ(entries(), 2);
}

// Its name says whose it is: ".NAME.zellnetz-PID.tmp" beside NAME.
TEST_F(OutputTargets, ATemporaryIsNamedAfterItsTargetAndItsProcess) {
    OutputFile out(path("trace.csv"), OutputFile::Mode::Replace);
    out.write("new");
    out.flush();
    EXPECT_TRUE(fs::exists(dir_ / (".trace.csv.zellnetz-" + std::to_string(::getpid()) + ".tmp")));
    EXPECT_EQ(entries(), 1);
}

// A name near the longest a folder takes leaves no room for the marks around it: the temporary
// carries a cut of it.
TEST_F(OutputTargets, ANameNearTheLongestStillHasATemporary) {
    const std::string name = path(std::string(250, 'n').c_str());
    put(name, "old");
    write(name, "new");
    EXPECT_EQ(contents(name), "new");
    EXPECT_EQ(entries(), 1);
}

// A process that has ended: one the test made and waited for.
pid_t goneProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(OutputTargets, AStaleTemporaryOfTheTargetIsRemovedAndNoOtherFile) {
    const std::string gone = std::to_string(goneProcess());
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> removed = {".trace.csv.zellnetz-" + gone + ".tmp",
                                              ".trace.csv.zellnetz-" + gone + "-3.tmp"};
    const std::vector<std::string> kept = {
        ".trace.csv.zellnetz-" + alive + ".tmp",  // its process still runs
        ".spikes.csv.zellnetz-" + gone + ".tmp",  // another file's
        ".trace.csv.zellnetz-" + gone + ".tmp~",  // not of the form
        ".trace.csv.zellnetz-x" + gone + ".tmp",  // no process number
        "trace.csv.tmp" + gone,                   // no temporary of ours
    };
    for (const std::string& name : removed)
        put(path(name.c_str()), "left by a killed run");
    for (const std::string& name : kept)
        put(path(name.c_str()), "someone's");
    write(path("trace.csv"), "new");
    for (const std::string& name : removed)
        EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(contents(path(name.c_str())), "someone's") << name;
    EXPECT_EQ(contents(path("trace.csv")), "new");
    EXPECT_EQ(entries(), static_cast<int>(kept.size()) + 1);
}

// A name the program chose (the log, the protocol file) may have been planted as a link to
// another user's file: it is refused, by both modes, and the file stays as it was. A link of the
// file's own owner is followed.
TEST_F(OutputTargets, AFixedNameThatLinksToAFileOfAnotherOwnerIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another owner";
    put(path("theirs.txt"), "their data");
    ASSERT_EQ(::chown(path("theirs.txt").c_str(), 1234, 1234), 0);
    fs::create_symlink("theirs.txt", dir_ / "protokoll.txt");
    for (const auto mode : {OutputFile::Mode::Truncate, OutputFile::Mode::Replace}) {
        try {
            OutputFile out(path("protokoll.txt"), mode, OutputFile::Naming::fixed);
            FAIL() << "followed a link to a file of another owner";
        } catch (const IoError& error) {
            EXPECT_EQ(error.reason(), "it is a link to a file of another owner");
        }
    }
    EXPECT_EQ(contents(path("theirs.txt")), "their data");
    EXPECT_TRUE(fs::is_symlink(dir_ / "protokoll.txt"));

    put(path("mine.txt"), "old");
    fs::create_symlink("mine.txt", dir_ / "zustand.txt");
    OutputFile own(path("zustand.txt"), OutputFile::Mode::Replace, OutputFile::Naming::fixed);
    own.write("new");
    own.close();
    EXPECT_EQ(contents(path("mine.txt")), "new");
    OutputFile chosen(path("protokoll.txt"), OutputFile::Mode::Replace);
    chosen.write("as the user asked");
    chosen.close();
    EXPECT_EQ(contents(path("theirs.txt")), "as the user asked");
    EXPECT_EQ(entries(), 4);
}

TEST_F(OutputTargets, AFifoIsWrittenAndStays) {
    const std::string name = path("pipe");
    ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = contents(name); });
    write(name, "cycle,cell\r\n");
    reader.join();
    EXPECT_EQ(got, "cycle,cell\r\n");
    EXPECT_TRUE(S_ISFIFO(statusOf(name).st_mode));
    EXPECT_EQ(entries(), 1);
}

// On copies of /dev/null and /dev/full in the scratch folder: a fault here must not take the
// machine's own devices. Without the right to make device nodes the process has no right to
// replace those in /dev either, so they serve.
TEST_F(OutputTargets, DevicesAreWrittenAndNeverReplaced) {
    std::string null = path("null");
    std::string full = path("full");
    const bool made = ::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                      ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    if (!made) {
        if (::geteuid() == 0)
            GTEST_SKIP() << "no device nodes here: " << std::strerror(errno);
        null = "/dev/null";
        full = "/dev/full";
    }
    write(null, std::string(100000, 'x'));
    EXPECT_TRUE(S_ISCHR(statusOf(null).st_mode));
    EXPECT_EQ(failureWriting(full, 10), std::strerror(ENOSPC));
    EXPECT_TRUE(S_ISCHR(statusOf(full).st_mode));
    EXPECT_EQ(entries(), made ? 2 : 0);
}

TEST_F(OutputTargets, ASocketIsWrittenAndStays) {
    const std::string name = path("sock");
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(name.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    std::string got;
    std::thread reader([&] {
        const int peer = ::accept(server, nullptr, nullptr);
        char buffer[256];
        ssize_t n = 0;
        while ((n = ::read(peer, buffer, sizeof buffer)) > 0)
            got.append(buffer, static_cast<std::size_t>(n));
        ::close(peer);
    });
    write(name, "z A 1 1\r\n");
    reader.join();
    ::close(server);
    EXPECT_EQ(got, "z A 1 1\r\n");
    EXPECT_TRUE(S_ISSOCK(statusOf(name).st_mode));
}

// A link in the scratch folder stands in for /dev/stdout, a link to the same place.
TEST_F(OutputTargets, StandardOutputByDashAndByName) {
    fs::create_symlink("/proc/self/fd/1", dir_ / "stdout");
    const std::string captured = path("captured");
    const int saved = ::dup(STDOUT_FILENO);
    const int fd = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    write("-", "dash ");
    write(path("stdout"), "name");
    OutputFile truncating(path("stdout"), OutputFile::Mode::Truncate);
    truncating.write(" and again");
    truncating.close();
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    EXPECT_EQ(contents(captured), "dash name and again");
    EXPECT_TRUE(fs::is_symlink(dir_ / "stdout"));
    EXPECT_EQ(entries(), 2);
}

// Run in a child as an unprivileged user when the tests run as root, who may write any folder.
TEST_F(OutputTargets, AFolderThatCannotBeWrittenIsWrittenInPlace) {
    const std::string name = path("zustand.txt");
    put(name, "old");
    ::chmod(name.c_str(), 0666);
    ::chmod(dir_.c_str(), 0555);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        try {
            write(name, "new");
        } catch (const IoError&) {
            ::_exit(11);
        }
        try {
            write(path("neu.txt"), "x");
            ::_exit(12);
        } catch (const IoError& error) {
            ::_exit(error.reason() == std::strerror(EACCES) ? 0 : 13);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents(name), "new");
    EXPECT_EQ(entries(), 1);
}

TEST_F(OutputTargets, TheTemporariesOfOpenFilesCanBeRemovedFromASignalHandler) {
    const std::string name = path("trace.csv");
    put(name, "old");
    OutputFile out(name, OutputFile::Mode::Replace);
    out.write("new");
    out.flush();
    EXPECT_EQ(entries(), 2);
    TemporaryFiles::removeAll();
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(contents(name), "old");
}

}  // namespace
}  // namespace zn
