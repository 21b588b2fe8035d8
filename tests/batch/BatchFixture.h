// A fresh temporary folder as the current one for each test, the batch program run on an
// argument list with its streams captured, and small file helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "batch/BatchRun.h"

namespace zn::test {

// Runs the batch program inside the test process and hands back its status and both streams as
// text. SetUp enters a new folder and TearDown leaves and deletes it, so tests can use plain
// relative names and count what is left behind.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct BatchResult {
    // Stays -1 until a run has given its status.
    int status = -1;
    std::string out;
    std::string err;
};

class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string folder = (std::filesystem::temp_directory_path() / "zn-batch-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in the string itself, so the path is taken
        // from it only afterwards.
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        folder_ = folder;
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        // Goes back first, so that the current folder is not the one being deleted.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    static BatchResult run(const std::vector<std::string>& arguments) {
        std::ostringstream out;
        std::ostringstream err;
        BatchResult result;
        result.status = batch::runBatch(arguments, {out, err, false});
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    std::filesystem::path folder_;

  private:
    std::filesystem::path previous_;
};

}  // namespace zn::test
