// The description reader: builds the cell list with its synapses from a network description in
// two passes and a fill step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/Network.h"
#include "model/Text.h"

namespace zn {

// Lines longer than this are cut to it when read.
inline constexpr std::size_t maxLineLength = 250;

// Called with the whole line as read for every synapse line whose target cell does not exist.
using MissingTargetReport = std::function<void(const std::string& line)>;

struct LoadOptions {
    std::int32_t rowOffset = 0;
    std::int32_t columnOffset = 0;
    MissingTargetReport reportMissingTarget;  // may be empty
};

// Replaces what the network held by the description in `text` (the line "<<<" ends it).
// Returns true when some synapse line named a missing cell.
bool loadNetwork(Network& network, const Text& text, const LoadOptions& options = {});

}  // namespace zn
