// File names as messages show them: a name that holds control bytes (or bytes that are no UTF-8)
// would act on the terminal it is printed to, so it is shown in the shell's $'...' form instead,
// which a user can paste back into a command line.
#pragma once

#include <string>
#include <string_view>

namespace zn {

// The name as it is when every byte prints as itself; otherwise $'...' with \n, \t, \r, \e,
// \\, \' and \xHH for the rest of what does not print.
std::string shellQuoted(std::string_view name);

}  // namespace zn
