// Records firings and stimulus cycles during a run and draws them as a raster on a canvas.
#include "batch/RasterPlot.h"

#include <algorithm>

#include "sim/Simulation.h"

namespace zn::batch {

namespace {

constexpr int fontHeight = 14;
constexpr int rowPitch = 14;  // per cell while the cells fit
constexpr int maxPlotHeight = 4200;
constexpr int minPlotWidth = 600;
constexpr int maxPlotWidth = 4000;
constexpr int pixelsPerCycle = 2;  // while the cycles fit
constexpr int margin = 10;
constexpr int titleHeight = 24;
constexpr int stimulusBand = 10;  // the marks above the plot
constexpr int axisBand = 34;      // ticks and their numbers below the plot
constexpr int minTickGap = 70;
// TColor keeps blue in the high byte and red in the low one: red C0, green E0, blue FF.
constexpr TColor stimulusLine = 0xFFE0C0;  // light blue
constexpr TColor rowShade = 0xF4F4F4;

// The smallest of 1, 2, 5, 10, 20, 50 ... cycles whose ticks lie at least minTickGap apart.
std::int64_t tickStep(std::int64_t cycles, int plotWidth) {
    // Tests candidate * plotWidth / cycles >= minTickGap without the rounding of a division. For
    // 1000 cycles on 2000 pixels a step must span at least 35 cycles, so 20 fails and 50 is
    // returned. The loop ends only for a plotWidth above zero.
    for (std::int64_t step = 1;; step *= 10) {
        for (std::int64_t factor : {1, 2, 5}) {
            const std::int64_t candidate = step * factor;
            if (candidate * plotWidth >= static_cast<std::int64_t>(minTickGap) * cycles)
                return candidate;
        }
    }
}

// Pen and brush get the same colour so that no border shows. Both stay changed afterwards, with
// the brush solid, so text drawn next needs bsClear set again.
void fill(Canvas& canvas, int x1, int y1, int x2, int y2, TColor colour) {
    canvas.Pen.Color = colour;
    canvas.Brush.Color = colour;
    canvas.Brush.Style = bsSolid;
    canvas.Rectangle(x1, y1, x2, y2);
}

}  // namespace

RasterPlot::RasterPlot(const Simulation& simulation, Text scheduleText)
    : scheduleText_(std::move(scheduleText)) {
    for (const TZelle* cell = simulation.network.cells; cell; cell = cell->next) {
        // The size before the push is the cell's row, so index_ and names_ agree. Cells are known
        // by address and must stay where they are during the run.
        index_.emplace(cell, static_cast<std::int32_t>(names_.size()));
        names_.push_back(cell->name);
    }
}

void RasterPlot::cycleStarting(const Simulation& simulation) {
    // The entries that this cycle's schedule step will apply, read from a copy of the reader.
    ScheduleReader reader = simulation.schedule;
    const std::int32_t cycle = simulation.cycle;
    bool stimulus = false;
    // Several entries may share a cycle; all of them are read, but the cycle is noted once at
    // most. An entry named "***" does not count as a stimulus.
    while (reader.nextCycle == cycle) {
        stimulus = stimulus || reader.nextName != "***";
        if (!reader.advance(scheduleText_))
            break;
    }
    if (stimulus)
        stimuli_.push_back(cycle);
}

void RasterPlot::cellFired(std::int32_t cycle, const TZelle& cell) {
    // A cell that was not in the list at construction has no row, so its firing is dropped.
    const auto found = index_.find(&cell);
    if (found != index_.end())
        firings_.push_back({cycle, found->second});
}

void RasterPlot::cycleFinished(const Simulation&, std::int32_t cycle) {
    // The run need not begin at cycle 0; the first cycle finished becomes the left edge of the
    // plot.
    if (cyclesRun_ == 0)
        firstCycle_ = cycle;
    lastCycle_ = cycle;
    ++cyclesRun_;
}

Canvas RasterPlot::draw(Fonts& fonts) const {
    // At least one cell and one cycle, so that an empty network or a run without cycles divides by
    // no zero below.
    const auto cells = static_cast<std::int64_t>(std::max<std::size_t>(names_.size(), 1));
    const std::int64_t cycles = std::max<std::int64_t>(cyclesRun_, 1);
    // Rows keep their full pitch up to 300 cells (300 * 14 = 4200); beyond that they are squeezed
    // into the maximum height.
    const int plotHeight =
        static_cast<int>(std::min<std::int64_t>(cells * rowPitch, maxPlotHeight));
    const int plotWidth = static_cast<int>(
        std::clamp<std::int64_t>(cycles * pixelsPerCycle, minPlotWidth, maxPlotWidth));

    // The canvas width depends on the longest name, which only a canvas can measure, so a
    // one-pixel canvas with the same font height does it first.
    Canvas probe(fonts, 1, 1);
    probe.Font.Height = fontHeight;
    int labelWidth = 0;
    for (const std::string& name : names_)
        labelWidth = std::max(labelWidth, probe.TextWidth(name));
    const int left = margin + labelWidth + 6;
    const int top = titleHeight + stimulusBand;
    Canvas canvas(fonts, left + plotWidth + 2 * margin, top + plotHeight + axisBand);
    canvas.Font.Height = fontHeight;
    fill(canvas, 0, 0, canvas.width(), canvas.height(), clWhite);

    // Multiplying before dividing spreads the rounding over the rows instead of adding it up: 1000
    // cells on 4200 pixels put row 1 at 4 and row 5 at 21 below top.
    const auto cellTop = [&](std::int64_t cell) {
        return top + static_cast<int>(cell * plotHeight / cells);
    };
    const auto cycleLeft = [&](std::int64_t cycle) {
        return left + static_cast<int>((cycle - firstCycle_) * plotWidth / cycles);
    };
    // Capping the divisor at the plot height gives a span of 1 when there are more cells than
    // pixels; such cells share pixel rows.
    const int cellSpan =
        std::max(1, plotHeight / static_cast<int>(std::min<std::int64_t>(cells, plotHeight)));
    const int cycleSpan =
        std::max(1, plotWidth / static_cast<int>(std::min<std::int64_t>(cycles, plotWidth)));

    // Every other row shaded while rows are tall enough to tell apart.
    if (cellSpan >= rowPitch) {
        for (std::int64_t cell = 1; cell < cells; cell += 2)
            fill(canvas, left, cellTop(cell), left + plotWidth, cellTop(cell + 1), rowShade);
    }
    // Drawn before the firings, so that the marks of the firings lie on top of the light lines.
    for (std::int32_t cycle : stimuli_) {
        const int x = cycleLeft(cycle) + cycleSpan / 2;
        fill(canvas, x, top, x + 1, top + plotHeight, stimulusLine);
        fill(canvas, x - 2, titleHeight, x + 3, top - 2, clRed);
    }
    for (const Firing& firing : firings_) {
        const int x = cycleLeft(firing.cycle);
        const int y = cellTop(firing.cell);
        canvas.Pen.Color = clBlack;
        canvas.Brush.Color = clBlack;
        if (cellSpan >= 7) {
            const int size = std::clamp(cycleSpan + 3, 5, cellSpan - 4);
            const int cx = x + cycleSpan / 2 - size / 2;
            const int cy = y + (cellSpan - size) / 2;
            canvas.Ellipse(cx, cy, cx + size, cy + size);
        } else {
            // In low rows a firing fills its whole box, which is at least one pixel each way and
            // so cannot vanish.
            canvas.Rectangle(x, y, x + cycleSpan, y + cellSpan);
        }
    }

    // Axes, names every few cells when they no longer fit each, ticks along the bottom.
    fill(canvas, left - 1, top, left, top + plotHeight + 1, clBlack);
    fill(canvas, left - 1, top + plotHeight, left + plotWidth, top + plotHeight + 1, clBlack);
    // Text must not paint a filled box behind itself over the plot.
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clBlack;
    // Rounded up, so that the named rows lie about a font height or more apart: 1000 cells on 4200
    // pixels give 18199 / 4200 = 4, a name every 16.8 pixels. It is never below 1, so the loop
    // advances.
    const std::int64_t nameEvery =
        (static_cast<std::int64_t>(fontHeight) * cells + plotHeight - 1) / plotHeight;
    for (std::int64_t cell = 0; cell < static_cast<std::int64_t>(names_.size());
         cell += nameEvery) {
        const std::string& name = names_[static_cast<std::size_t>(cell)];
        // Rows lower than the font move the name up by half the difference, which keeps it centred
        // on its row.
        const int y = cellTop(cell) + (std::min(cellSpan, fontHeight) - fontHeight) / 2;
        canvas.TextOut(left - 4 - canvas.TextWidth(name), y, name);
    }
    const std::int64_t step = tickStep(cycles, plotWidth);
    // Rounds the first cycle up to a multiple of the step, so the ticks carry round numbers: from
    // cycle 130 with step 50 the first is 150.
    const std::int64_t firstTick =
        (static_cast<std::int64_t>(firstCycle_) + step - 1) / step * step;
    for (std::int64_t cycle = firstTick;
         cycle <= static_cast<std::int64_t>(firstCycle_) + cycles - 1; cycle += step) {
        const int x = cycleLeft(cycle) + cycleSpan / 2;
        fill(canvas, x, top + plotHeight, x + 1, top + plotHeight + 5, clBlack);
        const std::string label = std::to_string(cycle);
        // The tick's fill has just made the brush solid again.
        canvas.Brush.Style = bsClear;
        canvas.TextOut(x - canvas.TextWidth(label) / 2, top + plotHeight + 6, label);
    }
    canvas.Brush.Style = bsClear;
    const std::string caption = "cells (list order) by cycle: " + std::to_string(firings_.size()) +
                                " firings; red marks: stimulus cycles";
    canvas.TextOut(margin, 4, caption);
    const std::string axis = "cycle";
    // Numbers start 6 pixels below the plot and are 14 high, so this word at 20 sits under them
    // and ends at the 34 of axisBand.
    canvas.TextOut(left + plotWidth - canvas.TextWidth(axis), top + plotHeight + 20, axis);
    // The caller gets the canvas with a black pen and a solid white brush, whatever was drawn
    // last.
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    return canvas;
}

}  // namespace zn::batch
