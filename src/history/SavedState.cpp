// Taking a simulation's state out into words and putting it back, value by value.
#include "history/SavedState.h"

#include <cstring>

#include "sim/Simulation.h"

namespace zn::history {

namespace {

// Flattens the changing values of a network's cells and synapses into one vector of 32-bit words
// and writes them back, while the rest of the simulation's state travels in a struct. Capture and
// restore both walk the cells first and then the synapses, in list order, through a cursor that
// each put or take moves on, so the two must handle the same fields in the same order. The fixed
// word counts per record also let one weight be read without restoring anything.
void putReal(std::uint32_t*& at, double value) {
    // The bits are copied unchanged, so a value comes back exactly, and the copy needs no 8-byte
    // alignment, which a place among 32-bit words may lack.
    std::memcpy(at, &value, sizeof value);
    at += 2;
}

void putInteger(std::uint32_t*& at, std::int32_t value) {
    std::memcpy(at, &value, sizeof value);
    at += 1;
}

double takeReal(const std::uint32_t*& at) {
    double value = 0;
    std::memcpy(&value, at, sizeof value);
    at += 2;
    return value;
}

std::int32_t takeInteger(const std::uint32_t*& at) {
    std::int32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    at += 1;
    return value;
}

}  // namespace

void captureWords(Network& network, std::vector<std::uint32_t>& words) {
    const std::vector<TZelle*>& cells = network.cellsInListOrder();
    const std::vector<TSynapse*>& synapses = network.synapsesInListOrder();
    // Sized exactly beforehand, since the puts check no bounds: 2 cells and 3 synapses give 2 * 6
    // + 3 * 4 = 24 words.
    words.resize(cells.size() * wordsPerCell + synapses.size() * wordsPerSynapse);
    std::uint32_t* at = words.data();
    for (const TZelle* cell : cells) {
        putReal(at, cell->potential());
        putInteger(at, cell->refractoryLeft());
        putReal(at, cell->v);
        putInteger(at, cell->gaugeLevel);
    }
    for (const TSynapse* synapse : synapses) {
        putReal(at, synapse->w);
        putInteger(at, network.countdown(*synapse));
        putInteger(at, network.gaugeLevel(*synapse));
    }
}

void restoreWords(Network& network, std::span<const std::uint32_t> words) {
    const std::vector<TZelle*>& cells = network.cellsInListOrder();
    const std::vector<TSynapse*>& synapses = network.synapsesInListOrder();
    // Compared before the first write, so words of another length leave the network untouched
    // rather than half restored.
    if (words.size() != cells.size() * wordsPerCell + synapses.size() * wordsPerSynapse)
        return;
    const std::uint32_t* at = words.data();
    for (TZelle* cell : cells) {
        cell->potential() = takeReal(at);
        cell->refractoryLeft() = takeInteger(at);
        cell->v = takeReal(at);
        cell->gaugeLevel = takeInteger(at);
        // A cell whose update leaves it as it is goes back to rest in its first update.
        network.wake(*cell);
    }
    for (TSynapse* synapse : synapses) {
        synapse->w = takeReal(at);
        // Only changed values are set: a network never drawn keeps no gauge levels.
        const std::int32_t countdown = takeInteger(at);
        if (network.countdown(*synapse) != countdown)
            network.setCountdown(*synapse, countdown);
        // Taken whether or not it is then set, as the next synapse's weight starts right behind
        // it.
        const std::int32_t level = takeInteger(at);
        if (network.gaugeLevel(*synapse) != level)
            network.setGaugeLevel(*synapse, level);
    }
}

double weightIn(std::span<const std::uint32_t> words, std::size_t cells, std::uint32_t place) {
    // The weight comes first in a synapse's four words: with 2 cells, place 3 starts at word 2 * 6
    // + 3 * 4 = 24. The caller keeps the place below the number of synapses.
    const std::uint32_t* at = words.data() + cells * wordsPerCell + place * wordsPerSynapse;
    return takeReal(at);
}

// Without a canvas the three tools are default ones, which a later restore onto a canvas would
// set.
Scalars captureScalars(const Simulation& simulation, const Canvas* canvas) {
    return {.cycle = simulation.cycle,
            .stopFlag = simulation.stopFlag,
            .scheduleDone = simulation.scheduleDone,
            .counterMoved = simulation.counterMoved,
            .counterY = simulation.counterY,
            .transmitPercent = simulation.settings.transmitPercent,
            .random = simulation.random,
            .schedule = simulation.schedule,
            .pen = canvas != nullptr ? canvas->Pen : TPen{},
            .brush = canvas != nullptr ? canvas->Brush : TBrush{},
            .font = canvas != nullptr ? canvas->Font : TFont{}};
}

void restoreScalars(const Scalars& s, Simulation& simulation, Canvas* canvas) {
    simulation.cycle = s.cycle;
    simulation.stopFlag = s.stopFlag;
    simulation.scheduleDone = s.scheduleDone;
    simulation.counterMoved = s.counterMoved;
    simulation.counterY = s.counterY;
    simulation.settings.transmitPercent = s.transmitPercent;
    simulation.random = s.random;
    simulation.schedule = s.schedule;
    if (canvas != nullptr) {
        canvas->Pen = s.pen;
        canvas->Brush = s.brush;
        canvas->Font = s.font;
    }
}

}  // namespace zn::history
