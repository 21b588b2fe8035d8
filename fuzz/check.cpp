// Fuzzes --check: the input's lines up to a line "%%" are the description, the rest the
// schedule; the report of every fault must hold whatever the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Lines.h"
#include "check/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> description;
    std::vector<std::string> schedule;
    bool inSchedule = false;
    for (const std::string_view line : zn::splitLines(data, size)) {
        if (!inSchedule && line == "%%")
            inSchedule = true;
        else
            (inSchedule ? schedule : description).emplace_back(line);
    }
    for (const zn::batch::Finding& finding :
         zn::batch::checkFiles(description, "net", schedule, "sched"))
        (void)zn::batch::findingLine(finding);
    return 0;
}
