// Reading text files into cut lines for the description and schedule readers.
#include "app/TextLines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "model/DescriptionReader.h"
#include "platform/OutputFile.h"

namespace zn {

std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool terminated = end != std::string::npos;
        if (!terminated)
            end = bytes.size();
        std::size_t length = end - start;
        if (terminated && length > 0 && bytes[end - 1] == '\r')
            --length;
        lines.push_back(bytes.substr(start, std::min(length, maxLineLength)));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> readLines(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw IoError(path, std::strerror(errno));
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw IoError(path, std::strerror(error));
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return splitLines(bytes);
}

}  // namespace zn
