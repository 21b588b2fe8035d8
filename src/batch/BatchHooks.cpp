// The batch hooks keep the first failure the simulation reports.
#include "batch/BatchHooks.h"

namespace zn::batch {

void BatchHooks::reportError(const std::exception& error) {
    if (firstError_.empty())
        firstError_ = error.what();
}

}  // namespace zn::batch
