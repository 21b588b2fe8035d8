// The network records: cells (TZelle) and their outgoing synapses (TSynapse) in singly linked
// lists, newest first, and the Network that owns every record of one load.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/RecordArena.h"

namespace zn {

struct TSynapse;

// A field holding -1 (or -1.0) has been given by no description line.
struct TZelle {
    std::string name;  // at most 4 bytes, Windows-1252
    std::int32_t row = -1;
    std::int32_t column = -1;
    TZelle* next = nullptr;
    TSynapse* synapses = nullptr;
    double s = -1.0;
    std::int32_t r = -1;
    double a = -1.0;
    std::int32_t refractoryLeft = 0;
    double potential = 0.0;
    std::int32_t gaugeLevel = 0;
    double v = -1.0;
    double vRest = -1.0;
    double g = -1.0;
    double h = -1.0;
    // Not a description value: set after a load when the cell update leaves every outgoing
    // weight as it is (each factor i is 1 and each target's h is 0 or more, all fixed after the
    // load), so that update can pass over the cell's synapses unless the cell fires.
    bool weightsFixed = false;
};

struct TSynapse {
    TSynapse* next = nullptr;
    TZelle* target = nullptr;  // empty when the description named a missing cell
    double w = -1.0;
    std::int32_t d = -1;
    std::int32_t countdown = 0;
    double w0 = -1.0;
    double i = -1.0;
    double m = -1.0;
    double l = -1.0;
    std::int32_t gaugeLevel = 0;
};

// Owns the records of one load; dropping it frees them all at once, never recursively.
class Network {
  public:
    Network() = default;
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    TZelle* cells = nullptr;  // head of the cell list, newest first

    // A fresh cell with the given name, put at the front of the list.
    TZelle& addCell(std::string_view name);
    // A fresh synapse put at the front of the cell's synapse list.
    TSynapse& addSynapse(TZelle& source);
    // The first cell in list order whose name equals the text exactly.
    TZelle* findCell(std::string_view name) const;
    void clear();

    std::size_t cellCount() const { return cellStore_.size(); }
    std::size_t synapseCount() const { return synapseStore_.size(); }

    // Every synapse of every cell in list order, flattened so that a pass over all of them does
    // not wait on each `next` in turn. Rebuilt (the only allocation) after the lists changed.
    const std::vector<TSynapse*>& synapsesInListOrder();

  private:
    RecordArena<TZelle> cellStore_;
    RecordArena<TSynapse> synapseStore_;
    // The newest cell of each name, which is the first in list order.
    std::unordered_map<std::string, TZelle*> byName_;
    std::vector<TSynapse*> synapseOrder_;
    bool synapseOrderStale_ = true;
};

}  // namespace zn
