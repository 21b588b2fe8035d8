// The state dump: every cell and synapse of the simulation, in list order, as keyword lines.
#pragma once

#include <string>

namespace zn {

class OutputFile;
class Simulation;

// Writes the dump, replacing the file only once it is complete; throws IoError naming the file
// and the reason, leaving the previous file intact. The name is the window's own, so a link there
// is followed only to a file of the link's owner. Reads the simulation and changes nothing.
void writeStateDump(const Simulation& simulation, const std::string& path = "zustand.txt");
// Writes the dump into a file open for it, leaving the file open.
void writeStateDump(const Simulation& simulation, OutputFile& file);

}  // namespace zn
