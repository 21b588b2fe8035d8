# Writes a C++ source that holds the given files' bytes, so that a program carries them with it.
# Run as a script: cmake -DOUTPUT=file.cpp -DFILES=a|b -DEXECUTABLE=b -P EmbedFiles.cmake
string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "|" ";" EXECUTABLE "${EXECUTABLE}")
cmake_minimum_required(VERSION 3.25)
set(body "")
foreach(path IN LISTS FILES)
    get_filename_component(name "${path}" NAME)
    file(READ "${path}" bytes HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
    set(executable false)
    if(name IN_LIST EXECUTABLE)
        set(executable true)
    endif()
    string(APPEND body "    {\"${name}\", {${bytes}}, ${executable}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Generated from export/neuron by cmake/EmbedFiles.cmake: the files of a NEURON export.
#include \"export/neuron/NeuronFiles.h\"

namespace zn::batch {

const std::vector<NeuronFile>& neuronFiles() {
    static const std::vector<NeuronFile> files = {
${body}    };
    return files;
}

}  // namespace zn::batch
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
