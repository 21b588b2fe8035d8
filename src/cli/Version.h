// The version both programs report: the project's version and, when the build knew it, the
// commit it was built from.
#pragma once

#include <string>
#include <string_view>

namespace zn::cli {

extern const char* const buildVersion;  // the project version, e.g. "0.1"
extern const char* const buildCommit;   // a short commit id, or empty when unknown

// "zellnetz-batch 0.1 (commit 0123456789ab)", without the commit part when it is unknown.
std::string versionText(std::string_view program);

}  // namespace zn::cli
