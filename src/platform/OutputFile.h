// Checked output files: every operation is checked, and a failure throws an IoError naming the
// file as given and the reason. What a replacing file does depends on what stands at its name:
// a regular file is replaced through a temporary beside it, renamed over it when complete, so a
// failure leaves it intact; a regular file that cannot be replaced (several links) waits in a
// temporary too and is copied into place at the end; what is no regular file (a FIFO, a device,
// a socket) is written where it is, as is a file in a folder the process cannot write.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zn {

// what() is "FILE: REASON", the name shell-quoted where it holds control bytes.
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
    // Who chose the name. A name the program chose itself ("protokoll.txt") may have been put
    // there as a link by someone else: a link is followed only to a file of the link's owner
    // (or, where the file is still missing, when the link is the process's own).
    enum class Naming { chosen, fixed };

    // The name "-" stands for standard output. A symbolic link is followed to the file it
    // finally names, which is then replaced or written, and the link stays. A stale temporary
    // of the target, left by a process that is gone, is removed.
    OutputFile(std::string name, Mode mode, Naming naming = Naming::chosen);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    // Hands what is buffered to the system now, so a failure shows at once.
    void flush();
    // Flushes, hands the bytes to the disk (fsync) and closes; the target is untouched until
    // commit(), so several files can be completed first and then committed one right after the
    // other.
    void complete();
    // For a completed file: a file that waits in a temporary to be copied into place is copied
    // (and synced); a replacing one is renamed over its target. Nothing for the rest.
    void commit();
    // Completes, commits and, for a replaced file, syncs its folder so that the rename survives
    // a power loss.
    void close();

    bool isOpen() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }
    // Whether commit() renames a temporary over the target.
    bool replaces() const { return replacing_; }
    // Whether commit() copies a temporary into the target, which keeps its links.
    bool copiesIntoPlace() const { return copiesIntoPlace_; }
    // Whether bytes of this file have reached what stands at the name without a temporary, or
    // its old content was emptied: what an interruption leaves there is incomplete.
    bool touchedInPlace() const { return touchedInPlace_; }
    bool completed() const { return completed_; }
    // Whether an operation failed (and threw).
    bool failed() const { return failed_; }
    bool committed() const { return committed_; }
    // The folder whose entry the rename changed, once it has; empty otherwise.
    std::string replacedFolder() const;

  private:
    // Follows the name to its end, or takes the open descriptor it names (true).
    bool takeDescriptor(Naming naming);
    void openTruncating();
    void openReplacing();
    void openInPlace(bool truncate);
    bool openTemporary(const std::string& target);
    void copyIntoPlace();
    [[noreturn]] void fail();
    void dropTemporary();

    std::string name_;
    std::string target_;  // the file the name finally leads to
    std::string tempName_;
    int fd_ = -1;
    bool ownDescriptor_ = true;       // false for standard output, which stays open
    bool oldContentAtStake_ = false;  // written in place over a regular file's content
    bool replacing_ = false;
    bool copiesIntoPlace_ = false;
    bool touchedInPlace_ = false;
    bool regular_ = false;  // fsync applies
    bool completed_ = false;
    bool committed_ = false;
    bool renamed_ = false;
    bool failed_ = false;
    bool closed_ = false;
    std::string buffer_;
};

// Syncs a folder's entries (the renames in it) to the disk; throws IoError naming it. A file
// system that cannot sync folders counts as done.
void syncFolder(const std::string& folder);

}  // namespace zn
