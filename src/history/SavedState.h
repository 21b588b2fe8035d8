// What a cycle reads or writes of a simulation, taken out as words and a few values and put
// back: the content of a checkpoint. Nothing derived is kept; the cells are all woken on return.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Random.h"
#include "sim/Schedule.h"

namespace zn {
class Network;
class Simulation;
}  // namespace zn

namespace zn::history {

// The values of the simulation (and of the canvas it draws on) outside its cells and synapses.
struct Scalars {
    std::int32_t cycle = 0;
    bool stopFlag = false;
    bool scheduleDone = false;
    bool counterMoved = false;
    std::int32_t counterY = 0;
    std::int32_t transmitPercent = 0;
    Random random;
    ScheduleReader schedule;
    // The next cycle's drawings take the pen as the last one left it (a refractory cell's white
    // disc does), so the canvas's tools are part of what a cycle reads.
    TPen pen;
    TBrush brush;
    TFont font;
};

// Per cell in list order: potential, refractory count, v, gauge level; per synapse: w,
// countdown, gauge level. Reals take two words each.
constexpr std::size_t wordsPerCell = 6;
constexpr std::size_t wordsPerSynapse = 4;

void captureWords(Network& network, std::vector<std::uint32_t>& words);
// Words as captureWords gave them for the same network. Every cell is awake afterwards.
void restoreWords(Network& network, std::span<const std::uint32_t> words);

// The weight of the synapse at the place in words of a network with so many cells.
double weightIn(std::span<const std::uint32_t> words, std::size_t cells, std::uint32_t place);

Scalars captureScalars(const Simulation& simulation, const Canvas* canvas);
void restoreScalars(const Scalars& scalars, Simulation& simulation, Canvas* canvas);

}  // namespace zn::history
