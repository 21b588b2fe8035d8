// The batch program run on an argument list with its streams captured, each test in a fresh
// working folder of its own, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "support/FileBytes.h"
#include "support/WorkFolder.h"

namespace zn::test {

struct BatchResult {
    int status = -1;
    std::string out;
    std::string err;
};

class BatchTest : public ::testing::Test {
  protected:
    static BatchResult run(const std::vector<std::string>& arguments) {
        std::ostringstream out;
        std::ostringstream err;
        BatchResult result;
        result.status = batch::runBatch(arguments, {out, err, false});
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    WorkFolder folder_{"batch"};
};

}  // namespace zn::test
