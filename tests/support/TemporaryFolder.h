// A fresh temporary folder as the current one for each test, and small file helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zn::test {

// Gives an empty string when the file cannot be opened, the same as for an empty file.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The current folder belongs to the whole process, so tests on this fixture must not run in
// parallel threads.
class InTemporaryFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string folder = (std::filesystem::temp_directory_path() / "zn-test-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's, so it needs a writable string, and folder
        // is read only afterwards.
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        folder_ = folder;
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        // Goes back first, so that the process does not stand in the folder being removed.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;

  private:
    std::filesystem::path previous_;
};

}  // namespace zn::test
