// The rule the batch outputs share beyond each one's own path: standard output, named "-", can
// take only one of them.
#pragma once

#include <string>
#include <vector>

#include "batch/Options.h"

namespace zn::batch {

// Why the outputs cannot be written as given (two or more of them "-"), or nothing.
std::string standardOutputProblem(const std::vector<OutputPath>& outputs);

}  // namespace zn::batch
