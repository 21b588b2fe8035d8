// Reading text files into one buffer, read once, for the description and schedule readers.
#include "app/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "model/LoadSize.h"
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

// What a text being read will take: its bytes and, for a description, the network its lines
// make. Told of every piece as it comes in, it refuses the text as soon as the part read so far
// cannot fit, saying what the whole would need (told from the file's size where it has one).
class Budget {
  public:
    Budget(TextKind kind, std::uint64_t size)
        : kind_(kind), size_(size), available_(availableMemory()) {
        if (size_ > available_)
            throw InputTooLarge("its text alone " + memoryNeeds(size_, available_));
    }

    // `bytes` are the newest bytes of the text, line ends as "\n".
    void add(std::string_view bytes) {
        read_ += bytes.size();
        const std::size_t lineEnd = bytes.rfind('\n');
        lineLength_ = lineEnd == std::string_view::npos ? lineLength_ + bytes.size()
                                                        : bytes.size() - lineEnd - 1;
        lines_ += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        carriages_ = carriages_ || bytes.find('\r') != std::string_view::npos;
        if (lineLength_ > longestLine)
            throw InputTooLarge(tooLong());
        if (kind_ == TextKind::description)
            description_.add(bytes);
        const std::uint64_t needed = read_ + description_.size().loadedBytes();
        if (needed > available_)
            throw InputTooLarge(tooLarge(needed));
    }

  private:
    std::string tooLong() const {
        std::string reason = "line " + std::to_string(lines_ + 1) + " runs past " +
                             std::to_string(longestLine) +
                             " bytes without a line end, which no description or schedule does";
        if (carriages_)
            reason += " (are its lines ended by a carriage return alone?)";
        return reason;
    }

    // For a file of known size the whole is told from the part read; otherwise what was read
    // is the least it needs.
    std::string tooLarge(std::uint64_t needed) const {
        const bool projected = size_ > read_;
        const double whole =
            projected ? static_cast<double>(size_) / static_cast<double>(read_) : 1.0;
        const auto scaled = [whole](std::uint64_t count) {
            return static_cast<std::uint64_t>(std::llround(static_cast<double>(count) * whole));
        };
        const std::string about = projected ? "about " : size_ == 0 ? "at least " : "";
        const std::string needs = memoryNeeds(scaled(needed), available_);
        if (kind_ == TextKind::schedule)
            return "its text " + needs;
        const NetworkSize& network = description_.size();
        return "a network of " + about + std::to_string(scaled(network.cells)) + " cells and " +
               std::to_string(scaled(network.synapses)) + " synapses " + needs;
    }

    TextKind kind_;
    std::uint64_t size_;  // 0 where the input tells no size
    std::uint64_t available_;
    std::uint64_t read_ = 0;
    std::size_t lineLength_ = 0;
    std::size_t lines_ = 0;
    bool carriages_ = false;
    DescriptionSize description_;
};

// Makes room for `needed` bytes; a regular file has room for all of it from the start, so only
// input of unknown size ever moves. The string doubles its room when it grows.
void makeRoom(std::string& bytes, std::size_t needed) {
    if (bytes.capacity() >= needed)
        return;
    bytes.reserve(std::max(needed, 2 * bytes.capacity()));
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
std::string readAll(const std::string& path, int fd, std::size_t sizeHint, TextKind kind) {
    Budget budget(kind, sizeHint);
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
        throwIfInterrupted();
        makeRoom(bytes, bytes.size() + static_cast<std::size_t>(got) + 2);
        const std::size_t at = bytes.size();
        appendDroppingCarriages(bytes, {piece, static_cast<std::size_t>(got)}, carriage);
        budget.add(std::string_view(bytes).substr(at));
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

Text readText(const std::string& path, TextKind kind) {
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
    return endedText(readAll(path, fd, sizeHint, kind));
}

}  // namespace zn
