// Reading text files into one buffer, read once, for the description and schedule readers.
#include "app/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/Interrupt.h"
#include "platform/Memory.h"
#include "platform/OutputFile.h"

namespace zn {

namespace {

constexpr std::size_t readPiece = 1 << 16;

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// A text and its network have to fit beside each other: the text may take half of what is free.
std::size_t readingBudget() {
    return static_cast<std::size_t>(availableMemory() / 2);
}

// Grows the buffer ahead of a read; a regular file has room for all of it from the start, so
// only input of unknown size ever moves. The string doubles its room when it grows.
void makeRoom(std::string& bytes, std::size_t budget) {
    if (bytes.capacity() - bytes.size() >= readPiece)
        return;
    const std::size_t wanted = std::max(bytes.size() + readPiece, 2 * bytes.capacity());
    if (wanted > budget)
        throw std::bad_alloc();
    bytes.reserve(wanted);
}

std::string readAll(const std::string& path, int fd, std::size_t sizeHint) {
    const std::size_t budget = readingBudget();
    if (sizeHint > budget)
        throw std::bad_alloc();
    std::string bytes;
    // One more byte for a line end the last line may lack.
    bytes.reserve(sizeHint + 1);
    char piece[readPiece];
    while (true) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR) {
            throwIfInterrupted();
            continue;
        }
        if (got < 0)
            throw IoError(path, std::strerror(errno));
        if (got == 0)
            break;
        makeRoom(bytes, budget);
        bytes.append(piece, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace

Text textOfBytes(std::string bytes) {
    // Every "\r\n" becomes "\n", moving the bytes after it forward in the same buffer.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n')
            continue;
        bytes[kept++] = bytes[k];
    }
    bytes.resize(kept);
    if (!bytes.empty() && bytes.back() != '\n')
        bytes.push_back('\n');
    return Text::ofEndedLines(std::move(bytes));
}

Text readText(const std::string& path) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0 && errno == EINTR)
            throwIfInterrupted();
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw IoError(path, std::strerror(errno));
    const Descriptor descriptor(fd);
    struct stat status {};
    std::size_t sizeHint = 0;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        sizeHint = static_cast<std::size_t>(status.st_size);
    return textOfBytes(readAll(path, fd, sizeHint));
}

}  // namespace zn
