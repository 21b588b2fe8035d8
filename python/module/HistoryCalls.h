// The methods of zellnetz.Simulation over its history: going back to a cycle, running until a
// cell fires or reaches a potential, and the questions about one cell or synapse.
#pragma once

#include <pybind11/pybind11.h>

namespace zn::python {

class PySimulation;

void bindHistory(pybind11::class_<PySimulation>& simulation);

}  // namespace zn::python
