// Shared by the output tests: a fresh working folder per test, reading files back, and a tiny
// file system that runs full.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace zn::test {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every test runs in a folder of its own, so the files it writes never land in the tree.
class InTempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zn-output-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        if (mounted_) {
            umount2(full_.c_str(), MNT_DETACH);
        }
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // A 16 KiB tmpfs holding the given files (name, bytes) and filled up to the last byte;
    // returns its path, or nothing where no tmpfs can be mounted (the test then skips).
    std::string fullFolderWith(const std::vector<std::pair<std::string, std::string>>& files) {
        full_ = folder_ / "full";
        std::filesystem::create_directory(full_);
        if (mount("tmpfs", full_.c_str(), "tmpfs", 0, "size=16k") != 0) {
            return {};
        }
        mounted_ = true;
        for (const auto& [name, bytes] : files) {
            writeFile(full_ / name, bytes);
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

    std::filesystem::path folder_;

  private:
    std::filesystem::path previous_;
    std::filesystem::path full_;
    bool mounted_ = false;
};

}  // namespace zn::test
