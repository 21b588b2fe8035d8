// The state dump: every cell and synapse of the simulation, in list order, as keyword lines.
#pragma once

#include <string>

namespace zn {

class Simulation;

// Writes the dump, replacing the file only once it is complete; throws IoError naming the file
// and the reason, leaving the previous file intact. Reads the simulation and changes nothing.
void writeStateDump(const Simulation& simulation, const std::string& path = "zustand.txt");

}  // namespace zn
