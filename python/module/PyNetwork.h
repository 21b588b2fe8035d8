// What zellnetz.Network and zellnetz.Schedule hold: a description or a schedule as the readers
// take it, and for a description its records as the reader builds them, for the tables of its
// cells and synapses and for --check.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/Text.h"

namespace zn {
class Network;
}

namespace zn::python {

// A finding of --check: its line (from 1), "warning" or "error", and the message.
using CheckFinding = std::tuple<std::size_t, std::string, std::string>;

class PySchedule {
  public:
    explicit PySchedule(Text text) : text_(std::move(text)) {}
    const Text& text() const { return text_; }

  private:
    Text text_;
};

// The columns of the --cells table, one entry per cell in list order. A value that no
// description line gave is -1 (a threshold NaN), where the table leaves its field empty.
struct CellColumns {
    std::vector<std::int32_t> id;
    std::vector<std::string> name;  // UTF-8
    std::vector<std::int32_t> row;
    std::vector<std::int32_t> column;
    std::vector<double> threshold;
    std::vector<std::int32_t> refractory;
};

// Every synapse in list order (each cell's in its own list order, the cells in theirs), as
// loaded; target -1 where the description named a missing cell.
struct SynapseColumns {
    std::vector<std::int32_t> source;
    std::vector<std::int32_t> target;
    std::vector<double> w;
    std::vector<std::int32_t> d;
    std::vector<double> i;
    std::vector<double> m;
    std::vector<double> l;
};

class PyNetwork {
  public:
    // Loads the description as a run does. Throws std::bad_alloc when it does not fit.
    explicit PyNetwork(Text description);
    ~PyNetwork();

    const Text& text() const { return text_; }
    std::size_t cellCount() const;
    std::size_t synapseCount() const;

    CellColumns cells() const;
    SynapseColumns synapses() const;
    // What --check reports of the description, by line.
    std::vector<CheckFinding> check() const;
    // What --check reports of the schedule over this network, by line.
    std::vector<CheckFinding> checkSchedule(const PySchedule& schedule) const;
    // The --cells table. Throws IoError.
    void writeCells(const std::string& path) const;

  private:
    Text text_;
    std::unique_ptr<Network> records_;
};

}  // namespace zn::python
