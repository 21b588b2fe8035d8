// Shared by the output tests: a fresh working folder per test, reading files back, and a tiny
// file system that runs full.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/FileBytes.h"
#include "support/WorkFolder.h"

namespace zn::test {

// Every test runs in a folder of its own, so the files it writes never land in the tree.
class InTempFolder : public ::testing::Test {
  protected:
    void TearDown() override {
        if (mounted_) {
            umount2(full_.c_str(), MNT_DETACH);
        }
    }

    // A 16 KiB tmpfs holding the given files (name, bytes) and filled up to the last byte;
    // returns its path, or nothing where no tmpfs can be mounted (the test then skips).
    std::string fullFolderWith(const std::vector<std::pair<std::string, std::string>>& files) {
        full_ = folder_.path() / "full";
        std::filesystem::create_directory(full_);
        if (mount("tmpfs", full_.c_str(), "tmpfs", 0, "size=16k") != 0) {
            return {};
        }
        mounted_ = true;
        for (const auto& [name, bytes] : files) {
            writeBytes(full_ / name, bytes);
        }
        std::ofstream filler(full_ / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
        filler.close();
        // Top up byte by byte what the blocks left.
        std::ofstream top(full_ / "filler", std::ios::binary | std::ios::app);
        while (top.put('x') && top.flush()) {
        }
        return full_.string();
    }

    WorkFolder folder_{"output"};

  private:
    std::filesystem::path full_;
    bool mounted_ = false;
};

}  // namespace zn::test
