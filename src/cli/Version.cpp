// The version line of --version.
#include "cli/Version.h"

namespace zn::cli {

std::string versionText(std::string_view program) {
    std::string text(program);
    text += ' ';
    text += buildVersion;
    if (*buildCommit != '\0') {
        text += " (commit ";
        text += buildCommit;
        text += ')';
    }
    return text;
}

}  // namespace zn::cli
