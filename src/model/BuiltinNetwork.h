// The network that the system carries as constant text: its title, its description and its
// stimulus schedule, Windows-1252 bytes.
#pragma once

#include <string_view>

#include "model/Text.h"

namespace zn {

inline constexpr std::string_view title = "Alzheimer-Demenz";

// 312 lines; the last one is the end line "<<<".
const Text& networkText();

// 4 lines.
const Text& scheduleText();

}  // namespace zn
