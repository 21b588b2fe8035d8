// The line count of a description: a jump from line end to line end, each line told by its
// first byte.
#include "model/LoadSize.h"

#include <cstring>

namespace zn {

void DescriptionSize::add(std::string_view bytes) {
    std::size_t at = 0;
    while (!ended_ && at < bytes.size()) {
        const void* found = std::memchr(bytes.data() + at, '\n', bytes.size() - at);
        const std::size_t end =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
                  : bytes.size();
        for (std::size_t k = at; k < end && lineLength_ + (k - at) < sizeof head_; ++k)
            head_[lineLength_ + (k - at)] = bytes[k];
        lineLength_ += end - at;
        if (!found)
            return;
        if (lineLength_ == 3 && std::memcmp(head_, "<<<", 3) == 0)
            ended_ = true;
        else if (lineLength_ > 0 && head_[0] == 'z')
            ++size_.cells;
        else if (lineLength_ > 0 && head_[0] == 'c')
            ++size_.synapses;
        lineLength_ = 0;
        at = end + 1;
    }
}

}  // namespace zn
