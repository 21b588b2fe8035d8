# Run at build time (cmake -P): writes the source that holds the version and the commit it was
# built from, touching the file only when its text changes so that nothing relinks needlessly.
# Inputs: SOURCE_DIR, OUTPUT, VERSION.
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        set(commit "")
    else()
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" update-index -q --refresh
                        OUTPUT_QUIET ERROR_QUIET)
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" diff-index --quiet HEAD --
                        RESULT_VARIABLE changed ERROR_QUIET)
        if(changed)
            string(APPEND commit "-modified")
        endif()
    endif()
endif()
set(text "// Generated at build time by cmake/BuildVersion.cmake.
#include \"cli/Version.h\"

namespace zn::cli {

const char* const buildVersion = \"${VERSION}\";
const char* const buildCommit = \"${commit}\";

}  // namespace zn::cli
")
set(old "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
