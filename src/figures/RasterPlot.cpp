// Records firings and stimulus cycles during a run and draws them as a raster figure.
#include "figures/RasterPlot.h"

#include <algorithm>

#include "figures/FigureAxis.h"
#include "figures/FigurePainter.h"
#include "figures/ScheduleAhead.h"
#include "platform/Cp1252.h"
#include "sim/Simulation.h"

namespace zn::batch {

namespace {

// Collects firings and stimulated cycles through the observer calls of a run, then lays them out
// as a picture whose size grows with cells and cycles up to fixed bounds. The plot holds the raw
// records; the figure made from it works out all sizes once, in its constructor, and painting only
// reads them. Cells and cycles become pixels through two integer scalings that every layer shares,
// so shading, marks, labels and ticks line up. Once the bounds are reached, several cells or
// cycles may fall on one pixel, and the note under the title is built from the same numbers.
constexpr double labelSize = 11.0;
constexpr double titleSize = 13.0;
constexpr int rowPitch = 14;        // per cell while the cells fit
constexpr int minPlotHeight = 112;  // room for the turned axis title beside a few cells
// Reached at 300 cells of 14 pixels; with more cells the rows get thinner instead of the picture
// taller.
constexpr int maxPlotHeight = 4200;
constexpr int minPlotWidth = 600;
// Reached at 2000 cycles of 2 pixels.
constexpr int maxPlotWidth = 4000;
constexpr int pixelsPerCycle = 2;  // while the cycles fit
constexpr int margin = 10;
constexpr int titleLine = 22;
constexpr int noteLine = 16;
constexpr int stimulusBand = 12;   // the marks above the plot
constexpr int axisBand = 44;       // ticks, their numbers and the axis title below the plot
constexpr int axisTitleBand = 18;  // the turned title left of the names
constexpr double minTickGap = 70.0;
constexpr TColor guideLine = 0xD8D8D8;
constexpr TColor rowShade = 0xF4F4F4;

}  // namespace

class RasterFigure : public Figure {
  public:
    explicit RasterFigure(const RasterPlot& plot);

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::string note() const override { return note_; }
    void paint(Painter& painter) const override;

  private:
    // Multiplies before dividing, in 64 bits, so rounding never adds up down the plot: 5 cells on
    // 112 pixels start at 0, 22, 44, 67 and 89. Passing cells_ itself gives the bottom edge, which
    // the row shading relies on.
    int cellTop(std::int64_t cell) const {
        return top_ + static_cast<int>(cell * plotHeight_ / cells_);
    }
    // The same scaling across, counted from the first cycle run, which need not be 0.
    int cycleLeft(std::int64_t cycle) const {
        return left_ + static_cast<int>((cycle - plot_.firstCycle_) * plotWidth_ / cycles_);
    }
    std::string describeBins() const;
    void paintRows(Painter& painter) const;
    void paintStimuli(Painter& painter) const;
    void paintFirings(Painter& painter) const;
    void paintAxes(Painter& painter) const;
    void paintTitle(Painter& painter) const;
    double paintLegend(Painter& painter, double right, bool draw) const;

    // Held by reference: the plot must outlive the figure. It should also stay unchanged until
    // painting is over, because the sizes below come from its counts at construction while paint
    // reads its lists afresh.
    const RasterPlot& plot_;
    // The constructor computes the members from here to nameEvery_ from one another, and C++
    // initialises them in the order declared here, so this order must stay.
    std::int64_t cells_;
    std::int64_t cycles_;
    int plotWidth_;
    int plotHeight_;
    int cellSpan_;   // pixel rows per cell, at least 1
    int cycleSpan_;  // pixel columns per cycle, at least 1
    // Cells from one printed name to the next, rounded up so that names lie at least rowPitch
    // apart: 1000 cells on 4200 pixels need 14000 / 4200, so 4.
    std::int64_t nameEvery_;
    std::string title_;
    std::string note_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
};

RasterPlot::RasterPlot(const Simulation& simulation, Text scheduleText)
    : scheduleText_(std::move(scheduleText)) {
    // The size before the push is the cell's position in the list. Later the addresses serve only
    // as keys and are not followed, but a cell must keep its address for its firings to be found.
    for (const TZelle* cell = simulation.network.cells; cell; cell = cell->next) {
        index_.emplace(cell, static_cast<std::int32_t>(names_.size()));
        names_.push_back(cp1252ToUtf8(cell->name()));
    }
}

void RasterPlot::cycleStarting(const Simulation& simulation) {
    // A name that no cell has stimulates nothing.
    const std::vector<std::string> due = entriesDue(simulation, scheduleText_);
    // However many cells are due, the cycle is noted once. The stop mark "***" is an entry of the
    // schedule too, but stimulates no cell.
    if (std::any_of(due.begin(), due.end(), [&](const std::string& name) {
            return name != "***" && simulation.network.findCell(name);
        }))
        stimuli_.push_back(simulation.cycle);
}

void RasterPlot::cellFired(std::int32_t cycle, const TZelle& cell) {
    // A cell that was not in the list at construction has no row, so its firing is dropped.
    const auto found = index_.find(&cell);
    if (found != index_.end())
        firings_.push_back({cycle, found->second});
}

void RasterPlot::cycleFinished(const Simulation&, std::int32_t cycle) {
    // A count of 0 also occurs after forgetFrom has dropped every cycle, and then the next cycle
    // finished becomes the new start.
    if (cyclesRun_ == 0)
        firstCycle_ = cycle;
    ++cyclesRun_;
}

void RasterPlot::forgetFrom(std::int32_t cycle) {
    std::erase_if(firings_, [cycle](const Firing& firing) { return firing.cycle >= cycle; });
    std::erase_if(stimuli_, [cycle](std::int32_t stimulus) { return stimulus >= cycle; });
    // With cycles 10 to 29 run, forgetting from 25 leaves 15, from 5 leaves 0, and from 40 still
    // leaves 20. The subtraction is done in 64 bits so that distant cycle numbers cannot overflow.
    if (cyclesRun_ > 0)
        cyclesRun_ = std::clamp<std::int64_t>(std::int64_t{cycle} - firstCycle_, 0, cyclesRun_);
}

std::unique_ptr<Figure> RasterPlot::figure() const {
    return std::make_unique<RasterFigure>(*this);
}

// A plot without cells or cycles is laid out as if it had one of each, which keeps the divisions
// here and in the scalings away from zero. Capping the divisor of each span at the pixel count
// makes the quotient at least 1, so a mark never vanishes.
RasterFigure::RasterFigure(const RasterPlot& plot)
    : plot_(plot),
      cells_(static_cast<std::int64_t>(std::max<std::size_t>(plot.names_.size(), 1))),
      cycles_(std::max<std::int64_t>(plot.cyclesRun_, 1)),
      plotWidth_(static_cast<int>(
          std::clamp<std::int64_t>(cycles_ * pixelsPerCycle, minPlotWidth, maxPlotWidth))),
      plotHeight_(static_cast<int>(
          std::clamp<std::int64_t>(cells_ * rowPitch, minPlotHeight, maxPlotHeight))),
      cellSpan_(
          std::max(1, plotHeight_ / static_cast<int>(std::min<std::int64_t>(cells_, plotHeight_)))),
      cycleSpan_(
          std::max(1, plotWidth_ / static_cast<int>(std::min<std::int64_t>(cycles_, plotWidth_)))),
      nameEvery_((static_cast<std::int64_t>(rowPitch) * cells_ + plotHeight_ - 1) / plotHeight_) {
    const std::int64_t last = plot.firstCycle_ + cycles_ - 1;
    title_ = "Spike raster: " + counted(plot.firings_.size(), "firing") + " of " +
             counted(plot.names_.size(), "cell") + ", " +
             (plot.cyclesRun_ == 0
                  ? std::string("no cycle run")
                  : "cycles " + std::to_string(plot.firstCycle_) + " to " + std::to_string(last));
    // Needed before top_ is set, since the note takes a line of its own only when there is
    // something to say.
    note_ = describeBins();

    Painter measure = Painter::forMeasuring();
    double labelWidth = 0.0;
    // Measures just the names that paintAxes prints; both loops must keep the same step, or a
    // longer name could run into the axis title.
    for (std::int64_t cell = 0; cell < static_cast<std::int64_t>(plot.names_.size());
         cell += nameEvery_)
        labelWidth = std::max(
            labelWidth, measure.textWidth(plot.names_[static_cast<std::size_t>(cell)], labelSize));
    left_ = margin + axisTitleBand + static_cast<int>(labelWidth) + 8;
    top_ = titleLine + (note_.empty() ? 0 : noteLine) + stimulusBand;
    // Title and legend share one line, with at least 30 pixels between them. For a short run they
    // can be wider than the plot and then decide the width.
    const double heading = margin + measure.textWidth(title_, titleSize, true) + 30.0 +
                           paintLegend(measure, 0.0, false) + margin;
    width_ = std::max(left_ + plotWidth_ + 2 * margin, static_cast<int>(heading) + 1);
    height_ = top_ + plotHeight_ + axisBand;
}

// Says what the picture no longer shows one by one: cells sharing a pixel row, names left out,
// cycles sharing a pixel column.
std::string RasterFigure::describeBins() const {
    std::vector<std::string> parts;
    // The share is rounded up, as the fullest pixel row counts: 10000 cells on 4200 rows give 3.
    if (cells_ > plotHeight_)
        parts.push_back("rows binned: up to " +
                        std::to_string((cells_ + plotHeight_ - 1) / plotHeight_) +
                        " cells share a pixel row");
    if (nameEvery_ > 1)
        parts.push_back("names sampled: one cell in " + std::to_string(nameEvery_) + " named");
    if (cycles_ > plotWidth_)
        parts.push_back("columns binned: up to " +
                        std::to_string((cycles_ + plotWidth_ - 1) / plotWidth_) +
                        " cycles share a pixel column");
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

// The order matters: shading and guide lines go down first so that the firings and axes lie on top
// of them.
void RasterFigure::paint(Painter& painter) const {
    paintRows(painter);
    paintStimuli(painter);
    paintFirings(painter);
    paintAxes(painter);
    paintTitle(painter);
}

// Every other row shaded while rows are tall enough to tell apart.
void RasterFigure::paintRows(Painter& painter) const {
    if (cellSpan_ < rowPitch)
        return;
    // The height is the distance to the next row's top, not cellSpan_, because rows can differ by
    // a pixel.
    for (std::int64_t cell = 1; cell < cells_; cell += 2)
        painter.fillRect(left_, cellTop(cell), plotWidth_, cellTop(cell + 1) - cellTop(cell),
                         rowShade);
}

void RasterFigure::paintStimuli(Painter& painter) const {
    for (std::int32_t cycle : plot_.stimuli_) {
        const double x = cycleLeft(cycle) + cycleSpan_ / 2;
        painter.fillRect(x, top_, 1.0, plotHeight_, guideLine);
        // The half pixel centres the triangle on the guide line, which is one pixel wide.
        painter.triangleDown({x + 0.5, top_ - 2.0}, 8.0, clBlack);
    }
}

// One mark per pixel cell that holds a firing, and the marks of neighbouring rows of a binned
// raster joined into one box, so that SVG and PDF files stay small.
void RasterFigure::paintFirings(Painter& painter) const {
    std::vector<std::uint64_t> marks;  // column in the high half, row in the low half
    marks.reserve(plot_.firings_.size());
    for (const RasterPlot::Firing& firing : plot_.firings_) {
        const int x = cycleLeft(firing.cycle) - left_;
        const int y = cellTop(firing.cell) - top_;
        // Drops firings outside the cycles counted as finished. It also guarantees the
        // non-negative values that the packing below needs.
        if (x < 0 || x >= plotWidth_ || y < 0 || y >= plotHeight_)
            continue;
        marks.push_back(static_cast<std::uint64_t>(x) << 32 | static_cast<std::uint32_t>(y));
    }
    // With the column in the high half, sorting orders by column and then by row. That puts equal
    // marks side by side for unique, and the rows of one column in sequence for the joining below.
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    const auto column = [](std::uint64_t mark) { return static_cast<double>(mark >> 32); };
    const auto row = [](std::uint64_t mark) { return static_cast<double>(mark & 0xFFFFFFFFu); };
    if (cellSpan_ >= 7) {
        const double size = std::clamp(cycleSpan_ + 3, 5, std::min(cellSpan_, rowPitch) - 4);
        for (std::uint64_t mark : marks)
            painter.disc(
                {left_ + column(mark) + cycleSpan_ / 2.0, top_ + row(mark) + cellSpan_ / 2.0},
                size / 2.0, clRed);
        return;
    }
    std::vector<Painter::Box> boxes;
    for (std::size_t k = 0; k < marks.size();) {
        const std::size_t first = k;
        // Rows of one column whose boxes touch or overlap.
        while (k + 1 < marks.size() && column(marks[k + 1]) == column(marks[first]) &&
               row(marks[k + 1]) <= row(marks[k]) + cellSpan_)
            ++k;
        // With 4 pixels per cell, marks at rows 0, 4 and 8 become one box 12 high, while one at
        // row 21 starts the next box.
        const double top = top_ + row(marks[first]);
        boxes.push_back({left_ + column(marks[first]), top, static_cast<double>(cycleSpan_),
                         top_ + row(marks[k]) + cellSpan_ - top});
        ++k;
    }
    painter.fillBoxes(boxes, clRed);
}

// Axes, names every few cells when they no longer fit each, ticks along the bottom, the two
// axis titles.
void RasterFigure::paintAxes(Painter& painter) const {
    const int bottom = top_ + plotHeight_;
    // Both axes lie just outside the plot area, so they hide no mark in the first column or last
    // row; the extra pixel closes their corner.
    painter.fillRect(left_ - 1, top_, 1, plotHeight_ + 1, clBlack);
    painter.fillRect(left_ - 1, bottom, plotWidth_ + 1, 1, clBlack);
    for (std::int64_t cell = 0; cell < static_cast<std::int64_t>(plot_.names_.size());
         cell += nameEvery_) {
        // Centres a text line of rowPitch on the row, so with thin rows the text starts above its
        // row: by 4 pixels when the row is 4 high.
        const double y = cellTop(cell) + (cellSpan_ - rowPitch) / 2.0 + 1.0;
        painter.text(left_ - 5, y, plot_.names_[static_cast<std::size_t>(cell)], labelSize,
                     Align::right);
    }
    const std::int64_t step = tickStep(cycles_, plotWidth_, minTickGap);
    const std::int64_t first = plot_.firstCycle_;
    // The first multiple of step at or after the first cycle, also for negative cycles.
    const std::int64_t firstTick = first % step == 0 ? first
                                   : first > 0       ? (first / step + 1) * step
                                                     : first / step * step;
    // Integer division truncates toward zero, hence the separate cases above: with a step of 10, a
    // first cycle of 7 starts the ticks at 10, and -23 starts them at -20.
    for (std::int64_t cycle = firstTick; cycle <= first + cycles_ - 1; cycle += step) {
        const int x = cycleLeft(cycle) + cycleSpan_ / 2;
        painter.fillRect(x, bottom, 1, 5, clBlack);
        painter.text(x + 0.5, bottom + 7, std::to_string(cycle), labelSize, Align::centre);
    }
    painter.text(left_ + plotWidth_ / 2.0, bottom + 24, "cycle", labelSize + 1, Align::centre);
    painter.textUpwards(margin, top_ + plotHeight_ / 2.0, "cell (list order)", labelSize + 1);
}

void RasterFigure::paintTitle(Painter& painter) const {
    painter.text(margin, 5, title_, titleSize, Align::left, true);
    if (!note_.empty())
        painter.text(margin, titleLine + 1, note_, labelSize, Align::left, false, 0x404040);
    // Ends at the right margin; the constructor made the figure wide enough for this not to reach
    // the title.
    paintLegend(painter, width_ - margin, true);
}

// The key to the marks, right-aligned at `right` on the title line; returns its width.
double RasterFigure::paintLegend(Painter& painter, double right, bool draw) const {
    const std::string firing = "firing";
    const std::string stimulus = "stimulus of the schedule";
    // These terms must match the steps x takes below, 14 and 16 and 12 plus the two texts, because
    // the constructor reserves room by this sum without drawing.
    const double width = 10.0 + 4.0 + painter.textWidth(firing, labelSize) + 16.0 + 8.0 + 4.0 +
                         painter.textWidth(stimulus, labelSize);
    if (!draw)
        return width;
    double x = right - width;
    const double y = 7.0;
    painter.disc({x + 5.0, y + 6.5}, 4.0, clRed);
    x += 14.0;
    painter.text(x, y, firing, labelSize);
    x += painter.textWidth(firing, labelSize) + 16.0;
    painter.triangleDown({x + 4.0, y + 10.0}, 8.0, clBlack);
    x += 12.0;
    painter.text(x, y, stimulus, labelSize);
    return width;
}

}  // namespace zn::batch
