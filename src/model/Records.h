// The records of a network: cells (TZelle) and their outgoing synapses (TSynapse), each list
// singly linked, newest first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "model/CellName.h"
#include "model/CellStates.h"

namespace zn {

struct TSynapse;

// A field holding -1 (or -1.0) has been given by no description line. The fields that the cell
// update changes in every cycle live in the cell's CellState; potential() and refractoryLeft()
// reach them there, so everything else reads and writes them as the cell's own. The record keeps
// the bytes of its name, and name() hands them out as a CellName.
struct TZelle {
    explicit TZelle(CellState& cellState) : stateAndNameSize_(reinterpret_cast<Word>(&cellState)) {}
    TZelle(const TZelle&) = delete;
    TZelle& operator=(const TZelle&) = delete;

    CellState& state() { return *stateAddress(); }
    const CellState& state() const { return *stateAddress(); }
    double& potential() { return stateAddress()->potential; }
    double potential() const { return stateAddress()->potential; }
    std::int32_t& refractoryLeft() { return stateAddress()->refractoryLeft; }
    std::int32_t refractoryLeft() const { return stateAddress()->refractoryLeft; }

    CellName name() const {
        return CellName(std::string_view(nameBytes_, stateAndNameSize_ & sizeBits));
    }
    // The first CellName::capacity bytes of the text; any after them are cut.
    void setName(std::string_view text) {
        const CellName kept(text);
        std::copy_n(kept.data(), CellName::capacity, nameBytes_);
        stateAndNameSize_ = (stateAndNameSize_ & ~sizeBits) | kept.size();
    }

    // What an arrival reads of its target comes first.
    double v = -1.0;
    double s = -1.0;
    double a = -1.0;
    double vRest = -1.0;
    double g = -1.0;
    double h = -1.0;
    TZelle* next = nullptr;
    TSynapse* synapses = nullptr;
    std::int32_t row = -1;
    std::int32_t column = -1;
    std::int32_t r = -1;
    std::int32_t gaugeLevel = 0;
    // Not a description value: the cell's place in list order once the network has counted it.
    std::uint32_t place = 0;

  private:
    // The address of the state and, in the low bits that its alignment leaves zero, the length
    // of the name: a cell then fills 96 bytes, where a CellName of its own beside a pointer would
    // take 104 with the padding, 6 MB more in a network of 730,000 cells.
    using Word = std::uintptr_t;
    static constexpr Word sizeBits = alignof(CellState) - 1;
    static_assert(CellName::capacity <= sizeBits);
    CellState* stateAddress() const {
        return reinterpret_cast<CellState*>(stateAndNameSize_ & ~sizeBits);
    }

    char nameBytes_[CellName::capacity] = {};
    Word stateAndNameSize_;
};
static_assert(sizeof(TZelle) <= 96, "a cell's record grew past 96 bytes");

// A synapse's countdown and gauge level are kept by the network (SpikesInFlight and
// Network::gaugeLevel), densely in list order, so that the transmission walks 4 bytes per spike
// in flight instead of a record each.
struct TSynapse {
    TSynapse* next = nullptr;
    TZelle* target = nullptr;  // empty when the description named a missing cell
    double w = -1.0;
    double w0 = -1.0;
    double i = -1.0;
    double m = -1.0;
    double l = -1.0;
    std::int32_t d = -1;
    // Not a description value: the synapse's place in list order once the network has counted
    // it (four billion synapses would not fit in memory), unplaced before.
    static constexpr std::uint32_t unplaced = UINT32_MAX;
    std::uint32_t place = unplaced;
};

}  // namespace zn
