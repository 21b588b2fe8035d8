// Reading text files into one buffer, read once, for the description and schedule readers.
#include "app/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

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

  private:
    int fd_;
};

// A text and its network have to fit beside each other: the text may take half of what is free.
std::size_t readingBudget() {
    return static_cast<std::size_t>(availableMemory() / 2);
}

// Makes room for `needed` bytes; a regular file has room for all of it from the start, so only
// input of unknown size ever moves. The string doubles its room when it grows.
void makeRoom(std::string& bytes, std::size_t needed, std::size_t budget) {
    if (bytes.capacity() >= needed)
        return;
    const std::size_t wanted = std::max(needed, 2 * bytes.capacity());
    if (wanted > budget)
        throw std::bad_alloc();
    bytes.reserve(wanted);
}

// Appends a piece read, every "\r\n" as "\n". A "\r" at the end of the piece waits for the first
// byte of the next (`carriage`); the caller adds it when no piece follows.
void appendDroppingCarriages(std::string& bytes, std::string_view piece, bool& carriage) {
    const std::size_t at = bytes.size();
    bytes.resize(at + piece.size() + 1);
    char* out = bytes.data() + at;
    std::size_t kept = 0;
    if (carriage && piece.front() != '\n')
        out[kept++] = '\r';
    const std::size_t last = piece.size() - 1;
    for (std::size_t k = 0; k < last; ++k) {
        out[kept] = piece[k];
        kept += !(piece[k] == '\r' && piece[k + 1] == '\n');
    }
    carriage = piece[last] == '\r';
    out[kept] = piece[last];
    kept += !carriage;
    bytes.resize(at + kept);
}

// The bytes with their "\r\n" already made "\n", as they come in: the buffer is written once, and
// what the dropped bytes would have taken is never touched.
std::string readAll(const std::string& path, int fd, std::size_t sizeHint) {
    const std::size_t budget = readingBudget();
    if (sizeHint > budget)
        throw std::bad_alloc();
    std::string bytes;
    // One more byte for a line end the last line may lack, and one for a held "\r".
    bytes.reserve(sizeHint + 2);
    char piece[readPiece];
    bool carriage = false;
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
        makeRoom(bytes, bytes.size() + static_cast<std::size_t>(got) + 2, budget);
        appendDroppingCarriages(bytes, {piece, static_cast<std::size_t>(got)}, carriage);
    }
    if (carriage)
        bytes.push_back('\r');
    return bytes;
}

// A last line without a line end counts.
Text endedText(std::string bytes) {
    if (!bytes.empty() && bytes.back() != '\n')
        bytes.push_back('\n');
    return Text::ofEndedLines(std::move(bytes));
}

}  // namespace

Text textOfBytes(std::string bytes) {
    // The bytes as one piece read.
    std::string text;
    bool carriage = false;
    if (!bytes.empty())
        appendDroppingCarriages(text, bytes, carriage);
    if (carriage)
        text.push_back('\r');
    return endedText(std::move(text));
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
    return endedText(readAll(path, fd, sizeHint));
}

}  // namespace zn
