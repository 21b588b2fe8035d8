// The files of a NEURON export that live in the repo (export/neuron), built into the program.
#pragma once

#include <string>
#include <vector>

namespace zn::batch {

struct NeuronFile {
    std::string name;
    std::vector<char> bytes;
    bool executable;
};

const std::vector<NeuronFile>& neuronFiles();

}  // namespace zn::batch
