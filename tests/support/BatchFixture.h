// The batch program run on an argument list with its streams captured, each test in a fresh
// temporary folder of its own.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "support/TemporaryFolder.h"

namespace zn::test {

struct BatchResult {
    int status = -1;
    std::string out;
    std::string err;
};

class BatchTest : public InTemporaryFolder {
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
};

}  // namespace zn::test
