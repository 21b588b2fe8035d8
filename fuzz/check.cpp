// Fuzzes --check: the input's lines up to a line "%%" are the description, the rest the
// schedule; the report of every fault must hold whatever the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Lines.h"
#include "batch/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> description = zn::splitLines(data, size);
    const auto split = std::find(description.begin(), description.end(), "%%");
    std::vector<std::string> schedule(split == description.end() ? split : split + 1,
                                      description.end());
    description.erase(split, description.end());
    for (const zn::batch::Finding& finding :
         zn::batch::checkFiles(description, "net", schedule, "sched"))
        (void)zn::batch::findingLine(finding);
    return 0;
}
