// Only one output on standard output: two would mix their bytes in one stream.
#include "batch/OutputPaths.h"

namespace zn::batch {

std::string standardOutputProblem(const std::vector<OutputPath>& outputs) {
    std::string options;
    int count = 0;
    for (const OutputPath& output : outputs) {
        if (output.path != "-")
            continue;
        options += (count++ == 0 ? "" : " and ") + output.option;
        if (count > 1)
            return "only one output may be '-' (standard output), not " + options;
    }
    return {};
}

}  // namespace zn::batch
