// Checked output files on POSIX descriptors: buffered writes, every failure an IoError with
// the reason the system gives, and replacement through a temporary file and a rename.
#include "platform/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zn {

namespace {

constexpr std::size_t kFlushAt = 64 * 1024;

}  // namespace

IoError::IoError(std::string file, std::string reason)
    : std::runtime_error(file + ": " + reason),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

OutputFile::OutputFile(std::string name, Mode mode) : name_(std::move(name)) {
    if (mode == Mode::Truncate) {
        fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
        // A fresh temporary beside the target; a name already taken (a leftover of a crashed
        // run, or another replacement of the same file) is never written over.
        const std::string base = name_ + ".tmp" + std::to_string(::getpid());
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
            fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                tempName_ = std::move(candidate);
                break;
            }
            if (errno != EEXIST)
                break;
        }
    }
    if (fd_ < 0)
        fail("open");
    buffer_.reserve(kFlushAt);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        if (tempName_.empty()) {
            // Whatever is buffered still belongs to the file; errors are close()'s to report.
            try {
                flush();
            } catch (const IoError&) {
            }
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    if (!tempName_.empty())
        ::unlink(tempName_.c_str());
}

void OutputFile::fail(const char*) {
    const int err = errno;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempName_.empty()) {
        ::unlink(tempName_.c_str());
        tempName_.clear();
    }
    buffer_.clear();
    throw IoError(name_, std::strerror(err));
}

void OutputFile::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        if (n == 0) {
            errno = ENOSPC;
            fail("write");
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void OutputFile::write(std::string_view bytes) {
    if (fd_ < 0) {
        errno = EBADF;
        fail("write");
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt)
        flush();
}

void OutputFile::close() {
    if (fd_ < 0) {
        errno = EBADF;
        fail("close");
    }
    flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail("close");
    if (!tempName_.empty()) {
        if (::rename(tempName_.c_str(), name_.c_str()) != 0)
            fail("rename");
        tempName_.clear();
    }
}

}  // namespace zn
