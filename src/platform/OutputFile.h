// Checked output files: every operation is checked, and a failure throws an IoError naming the
// file and the reason. A replacing file is written beside its target and renamed over it only
// when complete, so a failure leaves the previous file intact.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zn {

class IoError : public std::runtime_error {
  public:
    IoError(std::string file, std::string reason);
    const std::string& file() const { return file_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string file_;
    std::string reason_;
};

// Bytes are written as given; "\r\n" line ends are the caller's. Not copyable; closing an open
// file in the destructor swallows errors (call close() to have them).
class OutputFile {
  public:
    enum class Mode {
        Truncate,  // create or empty the named file and write into it
        Replace,   // write a temporary file in the same folder; close() renames it over the name
    };

    OutputFile(std::string name, Mode mode);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    // Hands what is buffered to the system now, so a failure shows at once.
    void flush();
    // Flushes, closes and, for a replacing file, renames over the target.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }

  private:
    void fail(const char* what);

    std::string name_;
    std::string tempName_;
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace zn
