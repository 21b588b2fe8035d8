// Checked output files: every operation is checked, and a failure throws an IoError naming the
// file as given and the reason. What a replacing file does depends on what stands at its name:
// a regular file is replaced through a temporary beside it, renamed over it when complete, so a
// failure leaves it intact; what cannot be replaced (a FIFO, a device, a socket, a file with
// several links or in a folder the process cannot write) is written where it is.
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
// file in the destructor swallows errors (call close() to have them), and a temporary that was
// never renamed is removed.
class OutputFile {
  public:
    enum class Mode {
        Truncate,  // empty what stands at the name (creating a file) and write into it
        Replace,   // replace a regular file through a temporary; anything else as Truncate
    };

    // The name "-" stands for standard output. A symbolic link is followed to the file it
    // finally names, which is then replaced or written, and the link stays.
    OutputFile(std::string name, Mode mode);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    // Hands what is buffered to the system now, so a failure shows at once.
    void flush();
    // Flushes and closes; a temporary waits for close() to rename it, so several files can be
    // completed first and then replace their targets one right after the other.
    void complete();
    // Completes and, for a replacing file, renames over the target.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }

  private:
    void openReplacing();
    void openInPlace(bool truncate);
    bool openTemporary(const std::string& target);
    [[noreturn]] void fail();
    void dropTemporary();

    std::string name_;
    std::string target_;  // the file the name finally leads to
    std::string tempName_;
    int fd_ = -1;
    bool ownDescriptor_ = true;       // false for standard output, which stays open
    bool oldContentAtStake_ = false;  // written in place over a regular file's content
    bool completed_ = false;
    bool closed_ = false;
    std::string buffer_;
};

}  // namespace zn
