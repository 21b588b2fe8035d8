// Checked output files on POSIX descriptors: buffered writes, every failure an IoError with the
// reason the system gives, and the choice, by what stands at the name, between replacing through
// a temporary file and a rename, copying a temporary into place, and writing in place.
#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Interrupt.h"
#include "platform/ShellQuote.h"
#include "platform/TemporaryFiles.h"
#include "platform/TemporaryNames.h"

namespace zn {

namespace {

constexpr std::size_t kFlushAt = 64 * 1024;
constexpr int kMaxLinks = 40;  // as many as the system follows in one path

// The folder part of a path with its last slash ("" for a bare name), which a relative link
// is read against.
std::string besidePart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string folderOf(const std::string& path) {
    const std::string beside = besidePart(path);
    return beside.empty() ? std::string(".") : beside;
}

// The open descriptor that names such as /dev/stdout lead to (/dev/fd/N, /proc/self/fd/N), or
// -1. Those are no files to replace: what they stand for is written through the descriptor.
int descriptorNamed(const std::string& path) {
    const std::string prefixes[] = {"/dev/fd/", "/proc/self/fd/",
                                    "/proc/" + std::to_string(::getpid()) + "/fd/"};
    for (const std::string& prefix : prefixes) {
        if (path.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = path.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::stoi(digits);
    }
    return -1;
}

// Where the name finally leads: the end of its chain of symbolic links, or an open descriptor.
// An empty path with errno set when the chain cannot be followed. `foreignLink` tells whether
// some link of the chain has another owner than the file at its end.
struct Destination {
    std::string path;
    int descriptor = -1;
    bool foreignLink = false;
};

Destination follow(const std::string& name) {
    std::string path = name;
    std::vector<uid_t> linkOwners;
    const auto ended = [&](Destination destination) {
        struct stat file {};
        const uid_t owner =
            ::stat(destination.path.c_str(), &file) == 0 ? file.st_uid : ::geteuid();
        for (uid_t linkOwner : linkOwners)
            destination.foreignLink = destination.foreignLink || linkOwner != owner;
        return destination;
    };
    for (int depth = 0; depth <= kMaxLinks; ++depth) {
        const int descriptor = descriptorNamed(path);
        if (descriptor >= 0)
            return {path, descriptor};
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return ended({path, -1});
        linkOwners.push_back(status.st_uid);
        std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            return {};
        link.resize(static_cast<std::size_t>(length));
        path = !link.empty() && link.front() == '/' ? link : besidePart(path) + link;
    }
    errno = ELOOP;
    return {};
}

// In a folder with the sticky bit only the file's or the folder's owner may rename over it.
bool renameForbidden(const std::string& target, const struct stat& file) {
    struct stat folder {};
    if (::stat(folderOf(target).c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0)
        return false;
    const uid_t self = ::geteuid();
    return self != 0 && file.st_uid != self && folder.st_uid != self;
}

int connectSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    for (int type : {SOCK_STREAM, SOCK_DGRAM}) {
        const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        errno = error;
        if (error != EPROTOTYPE)
            return -1;
    }
    return -1;
}

// open(2), which a FIFO without a reader may keep waiting; a signal that ends the program
// ends the wait.
int openRetrying(const std::string& path, int flags) {
    while (true) {
        const int fd = ::open(path.c_str(), flags, 0666);
        if (fd >= 0 || errno != EINTR)
            return fd;
        throwIfInterrupted();
    }
}

// All of `bytes` to the descriptor; false with errno set when it fails.
bool writeAll(int fd, const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                throwIfInterrupted();
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// fsync(2); what cannot be synced (a pipe, a terminal) has nothing to lose in a power cut.
bool synced(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// Closes a descriptor when it goes.
struct Closing {
    int fd;
    ~Closing() {
        if (fd >= 0)
            ::close(fd);
    }
};

void removeStaleTemporaries(const std::string& target) {
    for (const std::string& stale : staleTemporaries(target))
        ::unlink(stale.c_str());
}

}  // namespace

IoError::IoError(std::string file, std::string reason)
    : std::runtime_error(shellQuoted(file) + ": " + reason),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

OutputFile::OutputFile(std::string name, Mode mode, Naming naming) : name_(std::move(name)) {
    if (name_ == "-") {
        fd_ = STDOUT_FILENO;
        ownDescriptor_ = false;
    } else if (!takeDescriptor(naming)) {
        if (mode == Mode::Truncate)
            openTruncating();
        else
            openReplacing();
    }
    buffer_.reserve(kFlushAt);
}

bool OutputFile::takeDescriptor(Naming naming) {
    const Destination destination = follow(name_);
    if (destination.path.empty())
        fail();
    if (destination.descriptor >= 0) {
        fd_ = ::fcntl(destination.descriptor, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0)
            fail();
        return true;
    }
    if (naming == Naming::fixed && destination.foreignLink)
        throw IoError(name_, "it is a link to a file of another owner");
    target_ = destination.path;
    removeStaleTemporaries(target_);
    return false;
}

void OutputFile::openTruncating() {
    // The chain was followed already: a link that took the place of its end since is not.
    const int noFollow = target_ == name_ ? 0 : O_NOFOLLOW;
    fd_ = openRetrying(target_, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | noFollow);
    if (fd_ < 0)
        fail();
    struct stat status {};
    regular_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
    touchedInPlace_ = true;
}

void OutputFile::openReplacing() {
    struct stat status {};
    if (::stat(target_.c_str(), &status) != 0) {
        if (errno != ENOENT || !openTemporary(target_))
            fail();
        replacing_ = true;
        return;
    }
    if (S_ISDIR(status.st_mode))
        throw IoError(name_, "is a directory");
    if (!S_ISREG(status.st_mode)) {
        openInPlace(false);
        return;
    }
    const bool keepFile = status.st_nlink > 1 || renameForbidden(target_, status);
    if (!openTemporary(target_)) {
        // A folder the process may not write: the file itself may still be writable.
        if (errno != EACCES && errno != EPERM && errno != EROFS)
            fail();
        openInPlace(true);
        return;
    }
    if (keepFile) {
        // The file's other names (or its folder's rules) need this very file: the temporary
        // holds the bytes until they are complete, then they are copied into it.
        copiesIntoPlace_ = true;
        if (::access(target_.c_str(), W_OK) != 0)
            fail();
        return;
    }
    replacing_ = true;
    // The replacement keeps the old file's owner, group (where the process may set them) and
    // permissions; the owner first, since changing it clears permission bits. An owner that is
    // not ours to give leaves the group to try alone.
    const bool owned = ::fchown(fd_, status.st_uid, status.st_gid) == 0 ||
                       ::fchown(fd_, static_cast<uid_t>(-1), status.st_gid) == 0;
    static_cast<void>(owned);
    if (::fchmod(fd_, status.st_mode & 0777) != 0)
        fail();
}

bool OutputFile::openTemporary(const std::string& target) {
    // A fresh temporary beside the target; a name already taken (another replacement of the
    // same file by this process) is never written over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = temporaryName(target, attempt);
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            TemporaryFiles::add(candidate);
            tempName_ = std::move(candidate);
            regular_ = true;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void OutputFile::openInPlace(bool truncate) {
    struct stat status {};
    const bool socket = ::stat(target_.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
    fd_ = socket
              ? connectSocket(target_)
              : openRetrying(target_, O_WRONLY | O_CLOEXEC | O_NOCTTY | (truncate ? O_TRUNC : 0));
    oldContentAtStake_ = truncate;
    touchedInPlace_ = truncate;
    regular_ = truncate;
    if (fd_ < 0)
        fail();
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        if (tempName_.empty()) {
            // Whatever is buffered still belongs to the file; errors are close()'s to report.
            try {
                flush();
            } catch (...) {
            }
        }
        if (fd_ >= 0 && ownDescriptor_)
            ::close(fd_);
    }
    dropTemporary();
}

void OutputFile::dropTemporary() {
    if (tempName_.empty())
        return;
    ::unlink(tempName_.c_str());
    TemporaryFiles::forget(tempName_);
    tempName_.clear();
}

void OutputFile::fail() {
    const int err = errno;
    failed_ = true;
    if (fd_ >= 0 && ownDescriptor_)
        ::close(fd_);
    fd_ = -1;
    dropTemporary();
    buffer_.clear();
    std::string reason = std::strerror(err);
    if (oldContentAtStake_)
        reason += "; the old content may be gone";
    throw IoError(name_, reason);
}

void OutputFile::flush() {
    throwIfInterrupted();
    if (buffer_.empty())
        return;
    if (!writeAll(fd_, buffer_.data(), buffer_.size()))
        fail();
    buffer_.clear();
}

void OutputFile::write(std::string_view bytes) {
    if (fd_ < 0) {
        errno = EBADF;
        fail();
    }
    // Bytes for what stands at the name reach it, if not now then when the file goes.
    if (tempName_.empty() && !bytes.empty())
        touchedInPlace_ = true;
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt)
        flush();
}

void OutputFile::complete() {
    if (fd_ < 0) {
        errno = EBADF;
        fail();
    }
    flush();
    if (regular_ && !synced(fd_))
        fail();
    const int fd = fd_;
    fd_ = -1;
    if (ownDescriptor_ && ::close(fd) != 0)
        fail();
    completed_ = true;
}

void OutputFile::copyIntoPlace() {
    const Closing source{::open(tempName_.c_str(), O_RDONLY | O_CLOEXEC)};
    if (source.fd < 0)
        fail();
    fd_ = openRetrying(target_, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0)
        fail();
    oldContentAtStake_ = true;
    touchedInPlace_ = true;
    std::string piece(kFlushAt, '\0');
    while (true) {
        const ssize_t got = ::read(source.fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) {
            throwIfInterrupted();
            continue;
        }
        if (got < 0)
            fail();
        if (got == 0)
            break;
        if (!writeAll(fd_, piece.data(), static_cast<std::size_t>(got)))
            fail();
    }
    if (!synced(fd_))
        fail();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail();
    dropTemporary();
}

void OutputFile::commit() {
    if (committed_ || !completed_) {
        errno = EBADF;
        fail();
    }
    if (copiesIntoPlace_) {
        copyIntoPlace();
    } else if (!tempName_.empty()) {
        if (::rename(tempName_.c_str(), target_.c_str()) != 0)
            fail();
        TemporaryFiles::forget(tempName_);
        tempName_.clear();
        renamed_ = true;
    }
    committed_ = true;
}

std::string OutputFile::replacedFolder() const {
    return renamed_ ? folderOf(target_) : std::string();
}

void OutputFile::close() {
    if (closed_) {
        errno = EBADF;
        fail();
    }
    if (!completed_)
        complete();
    closed_ = true;
    commit();
    if (const std::string folder = replacedFolder(); !folder.empty())
        syncFolder(folder);
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw IoError(folder, std::strerror(errno));
    const bool ok = synced(fd);
    const int error = errno;
    ::close(fd);
    if (!ok)
        throw IoError(folder, std::strerror(error));
}

}  // namespace zn
