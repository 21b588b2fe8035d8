// Records the chosen cells' potentials during a run and draws them as a stack of panels.
#include "figures/PotentialPlot.h"

#include <algorithm>
#include <cmath>

#include "figures/FigureAxis.h"
#include "figures/FigurePainter.h"
#include "platform/Cp1252.h"
#include "sim/Simulation.h"

namespace zn::batch {

namespace {

// Collects one potential, refractory state and firing per chosen cell and cycle, and lays them out
// as panels above one another on a shared cycle axis. During the run a firing is first only
// flagged; the end of the cycle moves it into the cell's series together with the potential. After
// the run a figure is built from the plot: its constructor measures text and fixes every size, and
// painting then relies on those sizes. Both steps must see the same recorded data.
constexpr double labelSize = 11.0;
constexpr double titleSize = 13.0;
constexpr int margin = 10;
// Each cycle gets two units within these limits: 100 cycles would take 200 and get 600, 450 take
// 900, and 1000 would take 2000 and get 1200.
constexpr int minPlotWidth = 600;
constexpr int maxPlotWidth = 1200;
constexpr int pixelsPerCycle = 2;
constexpr int titleLine = 22;
constexpr int noteLine = 16;
constexpr int legendLine = 22;
constexpr int panelHeight = 96;
constexpr int panelGap = 14;
constexpr int axisBand = 44;
constexpr int axisTitleBand = 22;
constexpr double minTickGap = 70.0;
constexpr TColor refractoryShade = 0xC8FFC8;  // a pale lime under the lime hatch
constexpr TColor noteColour = 0x404040;

// The potential range a panel shows: its values, 0 and the threshold, and a little room above
// and below.
struct Range {
    double low;
    double high;
    // Added once below low and once above high, which is why span() counts it twice.
    double room;
    double bottom() const { return low - room; }
    double span() const { return high - low + 2.0 * room; }
};

// The page's y of a potential in a panel whose top is `top`; values far outside the range stop
// just outside the panel, and a value that is no number sits on its bottom edge.
double valueY(const Range& range, int top, int height, double value) {
    // Higher potentials get smaller y. For a range of 0 to 1 with room 0.06, a top of 100 and a
    // height of 96, the value 0 lands near 190.9 and the value 1 near 105.1.
    const double at = top + height - (value - range.bottom()) / range.span() * height;
    if (std::isnan(at))
        return top + height;
    // Ten units outside is far enough for the panel's clip to hide the point while a line to it
    // still leaves the panel in the right direction.
    return std::clamp(at, top - 10.0, top + height + 10.0);
}

// Starting both ends at 0 keeps the zero line in view. A threshold of 0.5 with potentials from
// -0.2 to 0.8 gives low -0.2, high 0.8 and room 0.06.
Range panelRange(const PotentialPlot::Panel& panel) {
    double low = 0.0;
    double high = 0.0;
    if (std::isfinite(panel.threshold)) {
        low = std::min(low, panel.threshold);
        high = std::max(high, panel.threshold);
    }
    for (const PotentialBucket& bucket : panel.series.buckets()) {
        if (!bucket.hasValue())
            continue;
        low = std::min(low, bucket.low);
        high = std::max(high, bucket.high);
    }
    double span = high - low;
    // When the values and the threshold are all 0 the span would be 0, and valueY divides by it; a
    // span of 1 leaves room on both sides.
    if (!(span > 0.0) || !std::isfinite(span))
        span = std::isfinite(span) ? 1.0 : std::max(std::abs(low), std::abs(high));
    return {low, high, span * 0.06};
}

}  // namespace

// Cells come out in the order the names were given. If several cells share a name, the first in
// the network's list is taken.
CellChoice chooseCells(const Simulation& simulation, const std::vector<std::string>& names) {
    CellChoice choice;
    for (const std::string& name : names) {
        const TZelle* found = nullptr;
        for (const TZelle* cell = simulation.network.cells; cell && !found; cell = cell->next) {
            // The cell's name is converted to UTF-8, the encoding the names arrive in, before the
            // two are compared.
            if (cp1252ToUtf8(cell->name()) == name)
                found = cell;
        }
        // A cell named twice is kept once, while an unknown name is reported as often as it was
        // given.
        if (!found)
            choice.unknown.push_back(name);
        else if (std::find(choice.cells.begin(), choice.cells.end(), found) == choice.cells.end())
            choice.cells.push_back(found);
    }
    return choice;
}

PotentialPlot::PotentialPlot(const std::vector<const TZelle*>& cells) {
    for (const TZelle* cell : cells) {
        // The size before push_back is the position the new panel will get: 0 for the first cell,
        // 1 for the second. The cell pointers are read again after each cycle, so the cells must
        // outlive the recording.
        index_.emplace(cell, panels_.size());
        panels_.push_back({cell, cp1252ToUtf8(cell->name()), cell->s, {}});
    }
}

// Only marks the panel, as the cycle's potential is not recorded until cycleFinished. Firings of
// cells that were not chosen are ignored.
void PotentialPlot::cellFired(std::int32_t, const TZelle& cell) {
    const auto found = index_.find(&cell);
    if (found != index_.end())
        panels_[found->second].firedNow = true;
}

// Adds exactly one entry to each panel's series, so all series have the same length; the figure
// relies on this when it takes the cycle count from the first panel alone.
void PotentialPlot::cycleFinished(const Simulation&, std::int32_t cycle) {
    if (!started_)
        firstCycle_ = cycle;
    started_ = true;
    for (Panel& panel : panels_) {
        panel.series.add(panel.cell->potential(), panel.cell->refractoryLeft() != 0,
                         panel.firedNow);
        // Cleared after use, so a firing counts for its own cycle and not for the next.
        panel.firedNow = false;
    }
}

// The page built from a recorded plot. Widths, margins and texts are settled in the constructor,
// because the page size must be known before anything is drawn; paint() changes none of them.
class PotentialFigure : public Figure {
  public:
    explicit PotentialFigure(const PotentialPlot& plot);

    int width() const override { return width_; }
    int height() const override { return height_; }
    std::string note() const override { return note_; }
    void paint(Painter& painter) const override;

  private:
    // The page's x of a cycle's start, counted from the first cycle recorded.
    double cycleX(double cycles) const { return left_ + cycles * plotWidth_ / cycles_; }
    // Panels repeat every 96 + 14 = 110 units, so with top_ at 50 the second one starts at 160.
    int panelTop(std::size_t panel) const {
        return top_ + static_cast<int>(panel) * (panelHeight + panelGap);
    }
    void paintPanel(Painter& painter, const PotentialPlot::Panel& panel, int top) const;
    void paintRefractory(Painter& painter, const std::vector<PotentialBucket>& buckets,
                         int top) const;
    void paintPotential(Painter& painter, const PotentialPlot::Panel& panel, int top,
                        Range range) const;
    void paintCycleAxis(Painter& painter) const;
    void paintHeading(Painter& painter) const;
    double paintLegend(Painter& painter, double top, bool draw) const;

    // A reference and not a copy: the plot must outlive the figure.
    const PotentialPlot& plot_;
    // At least 1 even when no cycle ran, since cycleX divides by it.
    std::int64_t cycles_;
    std::int64_t cyclesPerBucket_;
    // Computed from cycles_ in the initialiser list, so it must stay declared after it.
    int plotWidth_;
    std::string title_;
    std::string note_;
    double labelWidth_ = 0.0;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
};

std::unique_ptr<Figure> PotentialPlot::figure() const {
    return std::make_unique<PotentialFigure>(*this);
}

PotentialFigure::PotentialFigure(const PotentialPlot& plot)
    : plot_(plot),
      cycles_(std::max<std::int64_t>(
          plot.panels().empty() ? 0 : plot.panels().front().series.cycles(), 1)),
      cyclesPerBucket_(plot.panels().empty() ? 1 : plot.panels().front().series.cyclesPerBucket()),
      plotWidth_(static_cast<int>(
          std::clamp<std::int64_t>(cycles_ * pixelsPerCycle, minPlotWidth, maxPlotWidth))) {
    // The true count, which may be 0, unlike cycles_. Ten cycles recorded from cycle 5 on read
    // "cycles 5 to 14".
    const std::int64_t recorded = plot.panels().empty() ? 0 : plot.panels().front().series.cycles();
    title_ = "Potential by cycle: " + counted(plot.panels().size(), "cell") + ", " +
             (recorded == 0 ? std::string("no cycle run")
                            : "cycles " + std::to_string(plot.firstCycle()) + " to " +
                                  std::to_string(plot.firstCycle() + recorded - 1));
    if (cyclesPerBucket_ > 1)
        note_ = "binned: each step spans " + std::to_string(cyclesPerBucket_) +
                " cycles; the pale band shows their lowest to highest potential, the line their "
                "mean, the shade how often the cell was refractory";

    Painter measure = Painter::forMeasuring();
    double nameWidth = 0.0;
    for (const PotentialPlot::Panel& panel : plot.panels()) {
        // Measured at the same size and weight paintPanel uses for the name.
        nameWidth = std::max(nameWidth, measure.textWidth(panel.name, labelSize + 1, true));
        const Range range = panelRange(panel);
        for (double value : {range.low, range.high, panel.threshold})
            labelWidth_ = std::max(labelWidth_, measure.textWidth(valueLabel(value), labelSize));
    }
    // From the left come the margin, the axis title, the name, the value labels and the gaps. With
    // a name 40.3 wide and labels 24.2 wide, left_ is 10 + 22 + 64 + 16 = 112; paintPanel then
    // ends the name at 73.8, so it starts at 33.5, clear of the title band that ends at 32.
    left_ = margin + axisTitleBand + static_cast<int>(nameWidth + labelWidth_) + 16;
    // These lines must add up to what paintHeading uses, or the legend would run into the first
    // panel.
    top_ = titleLine + (note_.empty() ? 0 : noteLine) + legendLine + 6;
    const int panels = static_cast<int>(plot.panels().size());
    // The heading decides the width where the plot is narrower than it.
    const double heading =
        std::max({measure.textWidth(title_, titleSize, true), measure.textWidth(note_, labelSize),
                  paintLegend(measure, 0.0, false)});
    width_ = std::max(left_ + plotWidth_ + 2 * margin, static_cast<int>(heading) + 2 * margin);
    // No gap follows the last panel. Two panels without a note give 50 + 2 * 110 - 14 + 44 = 300;
    // without any panel, the space of one is kept.
    height_ = top_ + std::max(panels, 1) * (panelHeight + panelGap) - panelGap + axisBand;
}

void PotentialFigure::paint(Painter& painter) const {
    for (std::size_t k = 0; k < plot_.panels().size(); ++k)
        paintPanel(painter, plot_.panels()[k], panelTop(k));
    paintCycleAxis(painter);
    paintHeading(painter);
}

// Refractory spans under everything, then the threshold, the potential and the firings, then
// the axes and labels on top.
void PotentialFigure::paintPanel(Painter& painter, const PotentialPlot::Panel& panel,
                                 int top) const {
    const Range range = panelRange(panel);
    const auto y = [&](double value) { return valueY(range, top, panelHeight, value); };
    const std::vector<PotentialBucket>& buckets = panel.series.buckets();
    // Keeps thick lines, discs and values outside the range within the panel. It ends before the
    // axes and labels, which lie partly outside this box.
    painter.clip(left_, top, plotWidth_, panelHeight);
    paintRefractory(painter, buckets, top);
    const bool threshold = std::isfinite(panel.threshold);
    // On a pixel row's middle, so that a PNG shows it as one sharp row.
    const double thresholdY = std::floor(y(panel.threshold)) + 0.5;
    if (threshold)
        painter.line({left_ + 0.0, thresholdY}, {left_ + plotWidth_ + 0.0, thresholdY}, clBlack,
                     1.0, true);
    paintPotential(painter, panel, top, range);
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        if (!buckets[k].fired)
            continue;
        // The middle of the bucket: bucket 3 with 4 cycles each is marked at cycle 14 from the
        // start.
        const double x = cycleX((static_cast<double>(k) + 0.5) * cyclesPerBucket_);
        // Firings sit on the threshold line, or just below the panel's top when the threshold is
        // not finite.
        painter.disc({x, threshold ? thresholdY : top + 4.0}, 3.5, clRed);
    }
    painter.unclip();

    painter.fillRect(left_ - 1, top, 1, panelHeight + 1, clBlack);
    painter.fillRect(left_ - 1, top + panelHeight, plotWidth_ + 1, 1, clBlack);
    // Value labels: the threshold and 0, and the ends of the range where they leave room.
    std::vector<double> labelled;
    // Skips a value whose label would come within 13 units of one already placed, so the order of
    // the calls below is the order of importance. With the threshold at y 120, an upper end at y
    // 110 gets no label.
    const auto label = [&](double value) {
        const double at = y(value);
        for (double other : labelled) {
            if (std::abs(y(other) - at) < labelSize + 2)
                return;
        }
        labelled.push_back(value);
        painter.fillRect(left_ - 5, std::round(at), 4, 1, clBlack);
        painter.text(left_ - 7, at - labelSize * 0.6, valueLabel(value), labelSize, Align::right);
    };
    if (threshold)
        label(panel.threshold);
    label(0.0);
    label(range.high);
    label(range.low);
    painter.text(left_ - 14 - labelWidth_, top + panelHeight / 2.0 - labelSize * 0.6, panel.name,
                 labelSize + 1, Align::right, true);
}

// The refractory cycles shaded in the window's lime: hatched spans while each bucket holds one
// cycle; once buckets hold several, each shaded as deeply as its share of refractory cycles.
void PotentialFigure::paintRefractory(Painter& painter, const std::vector<PotentialBucket>& buckets,
                                      int top) const {
    const auto bucketX = [&](std::size_t k) {
        // The last bucket may be only partly filled: with 10 cycles and 4 per bucket, the third
        // starts at 8 and is cut at 10 instead of 12.
        return cycleX(std::min(static_cast<double>(k) * static_cast<double>(cyclesPerBucket_),
                               static_cast<double>(cycles_)));
    };
    for (std::size_t k = 0; k < buckets.size();) {
        if (buckets[k].refractory == 0) {
            ++k;
            continue;
        }
        if (cyclesPerBucket_ > 1) {
            const double share =
                static_cast<double>(buckets[k].refractory) / static_cast<double>(cyclesPerBucket_);
            // The base of 0.15 keeps even a rare refractory cycle visible: one cycle in four gives
            // an opacity of 0.2625, and four in four give 0.6.
            painter.fillRect(bucketX(k), top, bucketX(k + 1) - bucketX(k), panelHeight, clLime,
                             0.15 + 0.45 * share);
            ++k;
            continue;
        }
        // Neighbouring refractory cycles are joined into one span, so the hatch runs through
        // without seams.
        const std::size_t first = k;
        while (k < buckets.size() && buckets[k].refractory != 0)
            ++k;
        const double x1 = bucketX(first);
        const double x2 = bucketX(k);
        painter.fillRect(x1, top, x2 - x1, panelHeight, refractoryShade);
        painter.hatchRect(x1, top, x2 - x1, panelHeight, clLime, 6.0);
    }
}

// The potential as a line while each bucket holds one cycle; once buckets hold several, a pale
// band from their lowest to their highest potential with a line through their means. A cycle
// without a finite value breaks both.
void PotentialFigure::paintPotential(Painter& painter, const PotentialPlot::Panel& panel, int top,
                                     Range range) const {
    const auto y = [&](double value) { return valueY(range, top, panelHeight, value); };
    const std::vector<PotentialBucket>& buckets = panel.series.buckets();
    const double per = static_cast<double>(cyclesPerBucket_);
    // The loop header does not advance k: either an empty bucket is skipped here, or the inner
    // loop consumes at least the bucket just tested.
    for (std::size_t k = 0; k < buckets.size();) {
        if (!buckets[k].hasValue()) {
            ++k;
            continue;
        }
        std::vector<FigurePoint> line;
        std::vector<FigurePoint> upper;
        std::vector<FigurePoint> lower;
        for (; k < buckets.size() && buckets[k].hasValue(); ++k) {
            const double start = static_cast<double>(k) * per;
            // The mean is placed in the middle of the bucket's cycles, while the band below covers
            // its full width.
            line.push_back({cycleX(start + per / 2.0), y(buckets[k].mean())});
            if (cyclesPerBucket_ == 1)
                continue;
            // Two points at the same height per bucket give the band a stepped edge instead of a
            // slanted one.
            upper.push_back({cycleX(start), y(buckets[k].high)});
            upper.push_back({cycleX(start + per), y(buckets[k].high)});
            // Half a unit lower on the page, so the band stays visible where lowest and highest
            // potential are equal.
            lower.push_back({cycleX(start), y(buckets[k].low) + 0.5});
            lower.push_back({cycleX(start + per), y(buckets[k].low) + 0.5});
        }
        if (!upper.empty()) {
            // The upper edge runs left to right and the lower one is appended right to left, which
            // closes the outline without crossing itself.
            upper.insert(upper.end(), lower.rbegin(), lower.rend());
            painter.fillPolygon(upper, clBlue, 0.3);
        }
        // A line needs two points, so a lone value between gaps would otherwise not show.
        if (line.size() == 1)
            painter.disc(line.front(), 1.5, clBlue);
        painter.polyline(line, clBlue, 1.5);
    }
}

void PotentialFigure::paintCycleAxis(Painter& painter) const {
    const std::size_t panels = std::max<std::size_t>(plot_.panels().size(), 1);
    const int bottom = panelTop(panels - 1) + panelHeight;
    // For 300 cycles on 600 units, ticks 70 apart need at least 35 cycles, so the step is 50.
    const std::int64_t step = tickStep(cycles_, plotWidth_, minTickGap);
    const std::int64_t first = plot_.firstCycle();
    // The first multiple of step at or after the first cycle. With step 5, cycle 7 gives 10; for
    // -7 the division already rounds towards zero and gives -5.
    const std::int64_t firstTick = first % step == 0 ? first
                                   : first > 0       ? (first / step + 1) * step
                                                     : first / step * step;
    for (std::int64_t cycle = firstTick; cycle <= first + cycles_ - 1; cycle += step) {
        // The tick points at the middle of its cycle and is moved to a whole unit, so it stays
        // sharp in a PNG.
        const double x = std::floor(cycleX(static_cast<double>(cycle - first) + 0.5));
        for (std::size_t k = 0; k < plot_.panels().size(); ++k)
            painter.fillRect(x, panelTop(k) + panelHeight, 1, 4, clBlack);
        // The lowest axis gets a slightly longer tick, and it is the one that carries the number.
        painter.fillRect(x, bottom, 1, 5, clBlack);
        painter.text(x + 0.5, bottom + 7, std::to_string(cycle), labelSize, Align::centre);
    }
    painter.text(left_ + plotWidth_ / 2.0, bottom + 24, "cycle", labelSize + 1, Align::centre);
    painter.textUpwards(margin, (top_ + bottom) / 2.0, "potential", labelSize + 1);
}

// The title, the note on binning, and the key to the colours, which are the window's: blue for
// a potential, red for a firing, lime for a refractory cell.
void PotentialFigure::paintHeading(Painter& painter) const {
    painter.text(margin, 5, title_, titleSize, Align::left, true);
    // y moves down by the note's line only when there is a note, matching the way top_ was
    // computed.
    double y = titleLine;
    if (!note_.empty()) {
        painter.text(margin, y + 1, note_, labelSize, Align::left, false, noteColour);
        y += noteLine;
    }
    paintLegend(painter, y, true);
}

// The key, from the left margin at `top`; returns its width.
double PotentialFigure::paintLegend(Painter& painter, double top, bool draw) const {
    double x = margin;
    const double middle = top + 9.0;
    const auto caption = [&](const std::string& text) {
        if (draw)
            painter.text(x, top + 2, text, labelSize);
        // The 18 units separate this caption from the next symbol; after the last caption they are
        // part of the returned width.
        x += painter.textWidth(text, labelSize) + 18.0;
    };
    if (draw)
        painter.line({x, middle}, {x + 22.0, middle}, clBlue, 1.5);
    x += 26.0;
    caption("potential after the cycle");
    if (draw)
        painter.line({x, middle}, {x + 22.0, middle}, clBlack, 1.0, true);
    x += 26.0;
    caption("threshold s");
    if (draw)
        painter.disc({x + 4.0, middle}, 3.5, clRed);
    x += 12.0;
    caption("firing");
    if (draw) {
        painter.fillRect(x, middle - 6.0, 18.0, 12.0, refractoryShade);
        painter.hatchRect(x, middle - 6.0, 18.0, 12.0, clLime, 6.0);
    }
    x += 22.0;
    caption("refractory");
    return x - margin;
}

}  // namespace zn::batch
