// The network that the system carries as constant text: its title, its description and its
// stimulus schedule, one Windows-1252 string per line without line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zn {

inline constexpr std::string_view title = "Alzheimer-Demenz";

// 312 lines; the last one is the end line "<<<".
const std::vector<std::string>& networkText();

// 4 lines.
const std::vector<std::string>& scheduleText();

}  // namespace zn
