// The description reader as it was when every defaults line walked every record: the reference
// that the present reader is held to.
#pragma once

#include <string>
#include <vector>

#include "model/DescriptionReader.h"

namespace zn::reference {

bool loadNetwork(Network& network, const std::vector<std::string>& text,
                 const LoadOptions& options = {});

}  // namespace zn::reference
