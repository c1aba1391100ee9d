// The plot sheet of report.h: four panels drawn as plain SVG, no library, so any browser or
// converter shows it.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/report.h"

namespace Sim {

namespace {

// Builds one SVG string from finished runs by filling four panels with points in data units and
// then drawing them. For each panel, curves and bands are collected first, the axes are fitted to
// those points, and DrawPanel finally maps values to pixels and appends the markup. Runs with a
// null result are dropped at the start, and a run's index in the remaining list picks its letter
// and colour in the panels and in the key. The drawing helpers keep no state between calls, but
// DrawPanel writes the pixel ends into the panel it is given.
constexpr double kSheetWidth = 1400.0;
constexpr double kSheetHeight = 1040.0;
constexpr double kTitleBand = 64.0;
// The sheet is a two by two grid below the title band: each panel is 700 wide and (1040 - 64) / 2
// = 488 high.
constexpr double kPanelWidth = kSheetWidth / 2.0;
constexpr double kPanelHeight = (kSheetHeight - kTitleBand) / 2.0;
// The margins hold the tick labels, axis labels and panel title, leaving a plot box of 700 - 84 -
// 24 = 592 by 488 - 44 - 58 = 386. The text offsets in DrawPanel are fixed pixels that rely on
// these sizes, so change them together.
constexpr double kMarginLeft = 84.0;
constexpr double kMarginRight = 24.0;
constexpr double kMarginTop = 44.0;
constexpr double kMarginBottom = 58.0;
// Snapshots and milestones keep play time in seconds, while the axes show hours.
constexpr double kSecondsPerHour = 3600.0;

// Indexed by run modulo the length, so a fifth run gets the first colour again and only its letter
// tells the two apart.
constexpr const char* kRunColours[] = {"#1f5fbf", "#d9641e", "#2a9d4a", "#8e44ad"};
// Used when a single run is drawn, where colour is free to tell the milestone levels apart.
constexpr const char* kLevelColours[] = {"#1f5fbf", "#2a9d4a", "#b8322e"};
// Used when several runs are drawn: colour then marks the run, so the dash has to mark the level.
// Both this and kLevelColours are indexed by position in kMilestoneLevels.
constexpr const char* kLevelDashes[] = {"", "9 4", "2 3"};
constexpr const char* kBandDash = "5 3";

using Points = std::vector<std::pair<double, double>>;

// Makes text fit for both element content and double-quoted attributes. It reads the input once
// and appends to a separate string, so the ampersands it adds are not escaped again. Titles,
// labels, notes and series names pass through it; colours and dashes are constants of this file
// and are written as they are.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// One decimal is a tenth of a pixel, which keeps long polylines short. fmt writes a point as the
// decimal sign whatever the locale, which matters because a comma separates x from y in a points
// list.
std::string Px(double v) { return fmt::format("{:.1f}", v); }

// An axis label short enough for a tick: plain below a million, then mantissa and power.
std::string TickLabel(double v) {
    // Zero must leave early, since its logarithm below has no finite value.
    if (v == 0.0) return "0";
    const double magnitude = std::fabs(v);
    // The g format keeps six significant digits, which also hides the error of ticks built by
    // repeated addition: 0.1 + 0.1 + 0.1 prints as 0.3.
    if (magnitude < 1e6 && magnitude >= 1e-3) return fmt::format("{:g}", v);
    // For 2500000 the power is 6 and the mantissa 2.5, giving 2.5e6.
    const int power = static_cast<int>(std::floor(std::log10(magnitude)));
    const double mantissa = v / std::pow(10.0, power);
    // The division by a power of ten can leave a whole mantissa slightly off, so a near-whole one
    // is rounded: 1000000 gives 1e6.
    if (std::fabs(mantissa - std::round(mantissa)) < 1e-9) return fmt::format("{}e{}", std::lround(mantissa), power);
    return fmt::format("{:.2g}e{}", mantissa, power);
}

// Picks a tick step of 1, 2, 5 or 10 times a power of ten that cuts the range into about five
// parts. For a range of 37 the raw step is 7.4, which becomes 10; for 12 it is 2.4, which becomes
// 2. The minimum wins when it is larger, so whole-number axes can refuse fractional steps.
double NiceStep(double range, double minimum) {
    // Written as a negated comparison so that NaN also lands here, along with zero, negative and
    // infinite ranges. The result is positive, which the division and the tick loop in LinearScale
    // need.
    if (!(range > 0.0) || !std::isfinite(range)) return std::max(1.0, minimum);
    const double raw = range / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    const double nice = f < 1.5 ? 1.0 : (f < 3.0 ? 2.0 : (f < 7.0 ? 5.0 : 10.0));
    return std::max(nice * power, minimum);
}

// A value axis mapped onto pixels; a log axis puts zero and below at its bottom, since
// amounts of money span many orders and start at nothing.
struct Scale {
    // Both ends are in data units, on a log axis too, where lo must be above zero. Map divides by
    // the distance between them, so hi must differ from lo; LinearScale and LogScale both see to
    // that.
    double lo = 0.0;
    double hi = 1.0;
    bool log = false;
    // On the y axis from is larger than to, because SVG pixels grow downwards while values grow
    // upwards.
    double from = 0.0;  // pixel of lo
    double to = 1.0;    // pixel of hi
    std::vector<double> ticks;

    // Turns a value into its share t of the axis, then into a pixel between from and to. Values
    // outside the axis are held at its nearer end, positive infinity goes to the top end, and NaN
    // goes to the bottom, so the markup never receives a coordinate that is not a number.
    // DrawPanel must set from and to first.
    double Map(double v) const {
        double t = 0.0;
        if (log) {
            t = v > 0.0 && std::isfinite(v) ? (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo))
                                            : (v > 0.0 ? 1.0 : 0.0);
        } else {
            t = std::isfinite(v) ? (v - lo) / (hi - lo) : (v > 0.0 ? 1.0 : 0.0);
        }
        t = std::clamp(t, 0.0, 1.0);
        return from + t * (to - from);
    }
};

// An axis from zero to the first multiple of the step at or above maxValue: 37 gives a step of 10,
// an end of 40 and ticks 0, 10, 20, 30, 40. maxValue must be finite, or the tick loop would have
// no end; Extent and MaxX leave out infinite values for that reason.
Scale LinearScale(double maxValue, double minStep) {
    Scale s;
    const double step = NiceStep(maxValue, minStep);
    s.lo = 0.0;
    // With a maximum of zero the rounding gives zero, so one step is kept as the smallest span and
    // Map does not divide by zero.
    s.hi = std::max(step, std::ceil(maxValue / step) * step);
    // The small allowance keeps the last tick when the repeated additions end slightly above hi.
    for (double v = 0.0; v <= s.hi + step * 1e-9; v += step) s.ticks.push_back(v);
    return s;
}

// An axis of whole powers of ten around the data: 50 to 3000 gives 10 to 10000 with ticks at 10,
// 100, 1000 and 10000. Without a usable positive range, such as the infinity and zero that Extent
// returns for no points, it stays at 1 to 10.
Scale LogScale(double minPositive, double maxValue) {
    Scale s;
    s.log = true;
    int low = 0;
    int high = 1;
    if (minPositive > 0.0 && std::isfinite(minPositive) && maxValue > 0.0 && std::isfinite(maxValue)) {
        low = static_cast<int>(std::floor(std::log10(minPositive)));
        // At least one power of ten is spanned. When both ends are 100, low and the rounded high
        // are both 2, and high becomes 3.
        high = std::max(low + 1, static_cast<int>(std::ceil(std::log10(maxValue))));
    }
    s.lo = std::pow(10.0, low);
    s.hi = std::pow(10.0, high);
    // The number of powers divided by eight, rounded up, so wide axes skip some: 20 powers give
    // (20 + 7) / 8 = 3 and ticks at every third power.
    const int every = std::max(1, (high - low + 7) / 8);
    for (int p = low; p <= high; p += every) s.ticks.push_back(std::pow(10.0, p));
    return s;
}

// One polyline in data units; its points are joined in the order given. The name goes into the
// data-series attribute, not into visible text, since the legend is filled separately.
struct Series {
    std::string name;
    Points points;
    std::string colour;
    double width = 1.0;
    std::string dash;
    bool markers = false;
};

// The area between two curves. Both must run from left to right, but they may differ in length, as
// in the ascension panel.
struct Band {
    Points lower;
    Points upper;
    std::string colour;
};

struct LegendEntry {
    std::string text;
    std::string colour;
    double width = 1.0;
    std::string dash;
};

// Everything needed to draw one plot. The builder fills the texts, the curves and the axis limits
// and ticks; the pixel ends of both axes are left for DrawPanel. The id is written without
// escaping, so it must be plain text that can serve as an SVG id.
struct Panel {
    std::string id;
    std::string title;
    std::string xLabel;
    std::string yLabel;
    Scale x;
    Scale y;
    std::vector<Band> bands;
    std::vector<Series> series;
    std::vector<LegendEntry> legend;
    bool legendBottomRight = false;
    std::string note;  // shown in the middle when there is nothing to draw
};

// Draws the panel with its top left corner at the given pixel and returns one SVG group. SVG
// paints later elements over earlier ones, so the order here is the stacking: background, grid,
// bands, curves, frame, labels, legend.
std::string DrawPanel(Panel& panel, double left, double top) {
    const double boxLeft = left + kMarginLeft;
    const double boxTop = top + kMarginTop;
    const double boxWidth = kPanelWidth - kMarginLeft - kMarginRight;
    const double boxHeight = kPanelHeight - kMarginTop - kMarginBottom;
    // Map needs these pixel ends, so they are set before anything is drawn. This is why the panel
    // is not const.
    panel.x.from = boxLeft;
    panel.x.to = boxLeft + boxWidth;
    panel.y.from = boxTop + boxHeight;
    panel.y.to = boxTop;

    std::string out = fmt::format("<g id=\"panel-{}\">\n", panel.id);
    out += fmt::format(R"(<text x="{}" y="{}" font-size="17" font-weight="bold" text-anchor="middle">{}</text>)",
                       Px(boxLeft + boxWidth / 2.0), Px(top + 28.0), Escape(panel.title)) +
           "\n";
    out += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="#fbfbfb"/>)", Px(boxLeft), Px(boxTop),
                       Px(boxWidth), Px(boxHeight)) +
           "\n";
    for (const double t : panel.x.ticks) {
        const double px = panel.x.Map(t);
        out += fmt::format(R"(<line x1="{0}" y1="{1}" x2="{0}" y2="{2}" stroke="#e3e3e3"/>)", Px(px), Px(boxTop),
                           Px(boxTop + boxHeight)) +
               "\n";
        out += fmt::format(R"(<line x1="{0}" y1="{1}" x2="{0}" y2="{2}" stroke="#333"/>)", Px(px),
                           Px(boxTop + boxHeight), Px(boxTop + boxHeight + 5.0)) +
               "\n";
        out += fmt::format(R"(<text x="{}" y="{}" font-size="13" text-anchor="middle">{}</text>)", Px(px),
                           Px(boxTop + boxHeight + 20.0), TickLabel(t)) +
               "\n";
    }
    for (const double t : panel.y.ticks) {
        const double py = panel.y.Map(t);
        out += fmt::format(R"(<line x1="{1}" y1="{0}" x2="{2}" y2="{0}" stroke="#e3e3e3"/>)", Px(py), Px(boxLeft),
                           Px(boxLeft + boxWidth)) +
               "\n";
        out += fmt::format(R"(<line x1="{1}" y1="{0}" x2="{2}" y2="{0}" stroke="#333"/>)", Px(py), Px(boxLeft - 5.0),
                           Px(boxLeft)) +
               "\n";
        out += fmt::format(R"(<text x="{}" y="{}" font-size="13" text-anchor="end">{}</text>)", Px(boxLeft - 8.0),
                           Px(py + 4.5), TickLabel(t)) +
               "\n";
    }
    for (const Band& band : panel.bands) {
        // A band with only one side encloses nothing. That happens when too few players ascended
        // for the upper percentile to exist.
        if (band.lower.empty() || band.upper.empty()) continue;
        out += R"(<polygon fill=")" + band.colour + R"(" fill-opacity="0.13" stroke="none" points=")";
        for (const auto& [x, y] : band.lower) out += Px(panel.x.Map(x)) + "," + Px(panel.y.Map(y)) + " ";
        // The outline goes along the lower curve and comes back along the upper one reversed. In
        // the same direction, the jump from the end of one to the start of the other would make
        // the polygon cross itself.
        const Points back(band.upper.rbegin(), band.upper.rend());
        for (const auto& [x, y] : back) out += Px(panel.x.Map(x)) + "," + Px(panel.y.Map(y)) + " ";
        out += "\"/>\n";
    }
    for (const Series& s : panel.series) {
        if (s.points.empty()) continue;
        out += fmt::format(R"(<polyline class="series" data-series="{}" fill="none" stroke="{}" stroke-width="{}")",
                           Escape(s.name), s.colour, s.width);
        // The attribute is left out for an empty dash; the string literal above leaves the tag
        // open for it and for the points.
        if (!s.dash.empty()) out += R"( stroke-dasharray=")" + s.dash + "\"";
        out += R"( points=")";
        for (const auto& [x, y] : s.points) out += Px(panel.x.Map(x)) + "," + Px(panel.y.Map(y)) + " ";
        out += "\"/>\n";
        // A polyline of a single point draws nothing visible, so the circles are what shows a
        // median that exists for the first ascension only.
        if (s.markers) {
            for (const auto& [x, y] : s.points) {
                out += fmt::format(R"(<circle cx="{}" cy="{}" r="3" fill="{}"/>)", Px(panel.x.Map(x)),
                                   Px(panel.y.Map(y)), s.colour) +
                       "\n";
            }
        }
    }
    // Drawn after the curves so that lines held at the edge of the axis do not cover the frame.
    out += fmt::format(R"(<rect class="plot-box" x="{}" y="{}" width="{}" height="{}" fill="none" stroke="#333"/>)",
                       Px(boxLeft), Px(boxTop), Px(boxWidth), Px(boxHeight)) +
           "\n";
    out += fmt::format(R"(<text x="{}" y="{}" font-size="14" text-anchor="middle">{}</text>)",
                       Px(boxLeft + boxWidth / 2.0), Px(boxTop + boxHeight + 42.0), Escape(panel.xLabel)) +
           "\n";
    const double yLabelX = left + 22.0;
    const double yLabelY = boxTop + boxHeight / 2.0;
    // The literal needs its own delimiter because the text holds a closing bracket followed by a
    // quote, after rotate, which would end a plain raw string. The label turns about its own
    // anchor point, so it stays centred on the plot box.
    out +=
        fmt::format(
            R"svg(<text x="{0}" y="{1}" font-size="14" text-anchor="middle" transform="rotate(-90 {0} {1})">{2}</text>)svg",
            Px(yLabelX), Px(yLabelY), Escape(panel.yLabel)) +
        "\n";
    if (!panel.note.empty()) {
        out += fmt::format(R"(<text x="{}" y="{}" font-size="15" fill="#777" text-anchor="middle">{}</text>)",
                           Px(boxLeft + boxWidth / 2.0), Px(boxTop + boxHeight / 2.0), Escape(panel.note)) +
               "\n";
    }
    if (!panel.legend.empty()) {
        std::size_t longest = 0;
        for (const LegendEntry& e : panel.legend) longest = std::max(longest, e.text.size());
        // The text is not measured: 7 pixels per byte are allowed after a 42 pixel start, plus 6
        // at the right. For the 25 characters of "10th and 90th percentiles" this gives 48 + 175 =
        // 223.
        const double width = 48.0 + 7.0 * static_cast<double>(longest);
        const double height = 8.0 + 19.0 * static_cast<double>(panel.legend.size());
        const double x = panel.legendBottomRight ? boxLeft + boxWidth - width - 10.0 : boxLeft + 10.0;
        const double y = panel.legendBottomRight ? boxTop + boxHeight - height - 10.0 : boxTop + 10.0;
        out += fmt::format(
                   R"(<rect x="{}" y="{}" width="{}" height="{}" fill="white" fill-opacity="0.88" stroke="#aaa"/>)",
                   Px(x), Px(y), Px(width), Px(height)) +
               "\n";
        for (std::size_t i = 0; i < panel.legend.size(); ++i) {
            const LegendEntry& e = panel.legend[i];
            // This is the text baseline of the row; the line sample sits 4 pixels higher, near the
            // middle of the letters.
            const double rowY = y + 17.0 + 19.0 * static_cast<double>(i);
            out += fmt::format(R"(<line x1="{}" y1="{}" x2="{}" y2="{}" stroke="{}" stroke-width="{}")", Px(x + 8.0),
                               Px(rowY - 4.0), Px(x + 36.0), Px(rowY - 4.0), e.colour, e.width);
            if (!e.dash.empty()) out += R"( stroke-dasharray=")" + e.dash + "\"";
            out += "/>\n";
            out +=
                fmt::format(R"(<text x="{}" y="{}" font-size="13">{}</text>)", Px(x + 42.0), Px(rowY), Escape(e.text)) +
                "\n";
        }
    }
    out += "</g>\n";
    return out;
}

// Runs are named A, B, ... in the panels; the sheet's key under the title says which flags
// each letter stands for, so the legends stay short enough to leave the curves visible.
std::string Prefix(const std::vector<PlotRun>& runs, std::size_t r) {
    // Empty for a single run, else the letter and a space, such as "B " for index 1. The index
    // must come from the same filtered list everywhere, or the letters in the panels would not
    // match the key.
    return runs.size() > 1 ? std::string(1, static_cast<char>('A' + r % 26)) + " " : "";
}

// The record or the money over time: the median and the band of the 10th to 90th
// percentiles of each run at each checkpoint, against the median time there.
template <typename X, typename Y>
void AddPercentileLines(Panel& panel, const std::vector<PlotRun>& runs, X xOf, Y yOf) {
    // Percentiles are taken afresh at each checkpoint, so a curve need not follow any one player.
    // Each result is dereferenced unchecked: the caller must have removed null ones.
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const RunResult& result = *runs[r].result;
        const std::string colour = kRunColours[r % std::size(kRunColours)];
        Points p10;
        Points p50;
        Points p90;
        for (std::size_t c = 0; c < CheckpointCount(result); ++c) {
            // All three curves share the median x of the checkpoint, so the band's two edges stand
            // directly above each other.
            const double x = PercentileAt(result, c, 0.5, xOf);
            p10.emplace_back(x, PercentileAt(result, c, 0.1, yOf));
            p50.emplace_back(x, PercentileAt(result, c, 0.5, yOf));
            p90.emplace_back(x, PercentileAt(result, c, 0.9, yOf));
        }
        const std::string prefix = Prefix(runs, r);
        // The band copies both curves, so it must be pushed before the moves below empty them.
        panel.bands.push_back({p10, p90, colour});
        panel.series.push_back({prefix + "p10", std::move(p10), colour, 1.0, kBandDash, false});
        panel.series.push_back({prefix + "p90", std::move(p90), colour, 1.0, kBandDash, false});
        panel.series.push_back({prefix + "median", std::move(p50), colour, 2.5, "", false});
        panel.legend.push_back({prefix + "median", colour, 2.5, ""});
        panel.legend.push_back({prefix + "10th and 90th percentiles", colour, 1.0, kBandDash});
    }
}

// The lowest and highest finite y over all curves, with zero and below left out on request for a
// log axis. No usable points give infinity and 0, which LogScale recognises as no range; the
// linear axes use only the second value, which starts at 0 and so is never negative.
std::pair<double, double> Extent(const std::vector<Series>& series, bool positiveOnly) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = 0.0;
    for (const Series& s : series) {
        for (const auto& [x, y] : s.points) {
            (void)x;
            if (!std::isfinite(y) || (positiveOnly && y <= 0.0)) continue;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    }
    return {lo, hi};
}

// The right end for a linear x axis; it is 0 when there are no points, and LinearScale then falls
// back to an axis of one step.
double MaxX(const std::vector<Series>& series) {
    double hi = 0.0;
    for (const Series& s : series) {
        for (const auto& [x, y] : s.points) {
            (void)y;
            if (std::isfinite(x)) hi = std::max(hi, x);
        }
    }
    return hi;
}

}  // namespace

std::string SheetSvg(const std::vector<PlotRun>& runs, const std::string& title) {
    // From here on a run's index means its place in this list, so if the first of three runs has
    // no result, the second is drawn as A.
    std::vector<PlotRun> valid;
    for (const PlotRun& run : runs) {
        if (run.result != nullptr) valid.push_back(run);
    }
    // One switch for the whole sheet, so that overlaid runs share the same unit: a single snapshot
    // with time on its clock puts every run on hours.
    bool playTime = false;
    for (const PlotRun& run : valid) {
        for (const auto& p : run.result->snapshots) {
            for (const Snapshot& s : p) playTime = playTime || s.seconds > 0.0;
        }
    }
    // A run without play time still shows its progress, over attempts.
    const auto timeOf = [playTime](const Snapshot& s) {
        return playTime ? s.seconds / kSecondsPerHour : static_cast<double>(s.attempts);
    };
    const std::string timeLabel = playTime ? "play time (hours, median of the players)" : "attempts";

    Panel record;
    record.id = "record";
    record.title = "Record (highest weapon level) over play time";
    record.xLabel = timeLabel;
    record.yLabel = "record";
    record.legendBottomRight = true;
    AddPercentileLines(record, valid, timeOf, [](const Snapshot& s) { return static_cast<double>(s.record); });
    // The axes are fitted to the points, so this has to follow AddPercentileLines.
    record.x = LinearScale(MaxX(record.series), 0.0);
    // Records are whole levels, hence the minimum step of 1: a highest record of 3 would otherwise
    // get ticks every 0.5.
    record.y = LinearScale(Extent(record.series, false).second, 1.0);

    Panel money;
    money.id = "money";
    money.title = "Money over play time (log scale)";
    money.xLabel = timeLabel;
    money.yLabel = "money held";
    money.legendBottomRight = true;
    AddPercentileLines(money, valid, timeOf, [](const Snapshot& s) { return s.money; });
    money.x = LinearScale(MaxX(money.series), 0.0);
    // Zero has no logarithm, so only positive amounts choose the axis. Points with no money are
    // still drawn, held at the bottom by Map.
    const auto [moneyLo, moneyHi] = Extent(money.series, true);
    money.y = LogScale(moneyLo, moneyHi);

    Panel ascension;
    ascension.id = "ascension";
    ascension.title = "Time to each ascension";
    ascension.xLabel = "k-th ascension";
    ascension.yLabel = playTime ? "play time (hours)" : "attempts";
    std::size_t maxK = 0;
    for (std::size_t r = 0; r < valid.size(); ++r) {
        const RunResult& result = *valid[r].result;
        const std::string colour = kRunColours[r % std::size(kRunColours)];
        std::size_t k = 0;
        // The attempts list gives the number of ascensions even when hours are plotted;
        // RunPlayerWith adds to both lists at each ascension, so their lengths agree.
        for (const Milestones& m : result.milestones) k = std::max(k, m.ascensionAttempts.size());
        maxK = std::max(maxK, k);
        Points lines[3];
        const double qs[3] = {0.1, 0.5, 0.9};
        for (std::size_t i = 0; i < k; ++i) {
            std::vector<double> reached;
            for (const Milestones& m : result.milestones) {
                if (playTime && i < m.ascensionSeconds.size()) {
                    reached.push_back(m.ascensionSeconds[i] / kSecondsPerHour);
                } else if (!playTime && i < m.ascensionAttempts.size()) {
                    reached.push_back(static_cast<double>(m.ascensionAttempts[i]));
                }
            }
            for (int j = 0; j < 3; ++j) {
                // The rank counts all players, including those who never got this far, and an
                // empty answer adds no point. With 4 of 10 players ascended, the 10th percentile
                // has a point but the median and the 90th have none. Fewer players reach each
                // further ascension, so a line ends early rather than having gaps.
                if (const auto v = PercentileOfReached(reached, result.milestones.size(), qs[j])) {
                    lines[j].emplace_back(static_cast<double>(i + 1), *v);
                }
            }
        }
        const std::string prefix = Prefix(valid, r);
        // Copied before the moves below. The upper curve may stop at an earlier ascension than the
        // lower one, and the polygon then closes with a slanted edge between their ends.
        ascension.bands.push_back({lines[0], lines[2], colour});
        ascension.series.push_back({prefix + "p10", std::move(lines[0]), colour, 1.0, kBandDash, false});
        ascension.series.push_back({prefix + "p90", std::move(lines[2]), colour, 1.0, kBandDash, false});
        ascension.series.push_back({prefix + "median", std::move(lines[1]), colour, 2.5, "", true});
        ascension.legend.push_back({prefix + "median", colour, 2.5, ""});
        ascension.legend.push_back({prefix + "10th and 90th percentiles", colour, 1.0, kBandDash});
    }
    if (maxK == 0) ascension.note = "no player ascended in this run";
    // With no ascension at all the axis still runs from 0 to 1 behind the note, and the minimum
    // step keeps the ticks on whole ascensions.
    ascension.x = LinearScale(static_cast<double>(std::max<std::size_t>(maxK, 1)), 1.0);
    ascension.y = LinearScale(Extent(ascension.series, false).second, 0.0);

    // The distribution as the share of players who reached the level by each attempt count:
    // three curves read more easily than three overlapping histograms.
    Panel levels;
    levels.id = "levels";
    // The level numbers are spelled out here and in the note below, while the curves follow
    // kMilestoneLevels, so a change there needs these texts changed too.
    levels.title = "Attempts to reach levels 10, 20 and 30";
    levels.xLabel = "attempts (log scale)";
    levels.yLabel = "% of players who got there";
    levels.legendBottomRight = true;
    // The range covers all runs and levels before any curve is built, because the curves are
    // extended to the shared right end.
    double attemptsLo = std::numeric_limits<double>::infinity();
    double attemptsHi = 0.0;
    // One sorted list per run and level, run by run. Empty lists are stored as well, since the
    // lookup below depends on position: with three levels, run 1 and level index 2 are at 1 * 3 +
    // 2 = 5.
    std::vector<std::vector<double>> sorted;
    for (const PlotRun& run : valid) {
        for (const int level : kMilestoneLevels) {
            std::vector<double> reached;
            for (const Milestones& m : run.result->milestones) {
                const auto l = static_cast<std::size_t>(level);
                // RunPlayerWith starts each level at -1 and leaves it there when the level is
                // never reached.
                if (l < m.attemptsToLevel.size() && m.attemptsToLevel[l] >= 0) {
                    // A level held from the start counts 0 attempts, which a log axis cannot show,
                    // so it is drawn at 1.
                    reached.push_back(std::max(1.0, static_cast<double>(m.attemptsToLevel[l])));
                }
            }
            // The order gives both the range ends just below and the rising steps of the curve.
            std::sort(reached.begin(), reached.end());
            if (!reached.empty()) {
                attemptsLo = std::min(attemptsLo, reached.front());
                attemptsHi = std::max(attemptsHi, reached.back());
            }
            sorted.push_back(std::move(reached));
        }
    }
    bool anyReached = false;
    for (std::size_t r = 0; r < valid.size(); ++r) {
        // Shares are of all players in the run, so a curve stops below 100 when some never
        // arrived. A run without players has empty lists, so the divisions in the loop below are
        // not reached.
        const auto total = static_cast<double>(valid[r].result->milestones.size());
        for (std::size_t l = 0; l < std::size(kMilestoneLevels); ++l) {
            const std::vector<double>& reached = sorted[r * std::size(kMilestoneLevels) + l];
            const bool several = valid.size() > 1;
            const std::string colour =
                several ? kRunColours[r % std::size(kRunColours)] : kLevelColours[l % std::size(kLevelColours)];
            const std::string dash = several ? kLevelDashes[l % std::size(kLevelDashes)] : "";
            Series s{fmt::format("{}level {}", Prefix(valid, r), kMilestoneLevels[l]), {}, colour, 2.0, dash, false};
            // Two points per player make a vertical step at that player's attempt count. With 4
            // players and arrivals at 100 and 200, the curve goes from 0 to 25 at 100, stays flat,
            // then goes from 25 to 50 at 200.
            for (std::size_t i = 0; i < reached.size(); ++i) {
                s.points.emplace_back(reached[i], 100.0 * static_cast<double>(i) / total);
                s.points.emplace_back(reached[i], 100.0 * static_cast<double>(i + 1) / total);
            }
            if (!reached.empty()) {
                // Carries the final share flat to the largest attempt count of any curve, so all
                // curves end at the same x and can be compared there.
                s.points.emplace_back(attemptsHi, 100.0 * static_cast<double>(reached.size()) / total);
                anyReached = true;
            }
            const double share = total > 0.0 ? 100.0 * static_cast<double>(reached.size()) / total : 0.0;
            // Added before the series is moved away, as it reads its name. A level nobody reached
            // still gets its entry, showing 0%.
            levels.legend.push_back({fmt::format("{} ({:.0f}% got there)", s.name, share), colour, 2.0, dash});
            levels.series.push_back(std::move(s));
        }
    }
    // Naming only level 10 is enough: RunPlayerWith marks every level on the way up, so a player
    // without level 10 has neither 20 nor 30.
    if (!anyReached) levels.note = "no player reached level 10";
    // If nobody arrived, the range is still infinity and 0, and LogScale falls back to 1 to 10.
    levels.x = LogScale(attemptsLo, attemptsHi);
    levels.y = LinearScale(100.0, 0.0);

    std::string out = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}" font-family="DejaVu Sans, Arial, sans-serif">)",
        kSheetWidth, kSheetHeight);
    out += "\n";
    out += fmt::format(R"(<rect width="{}" height="{}" fill="white"/>)", kSheetWidth, kSheetHeight) + "\n";
    out += fmt::format(R"(<text x="{}" y="27" font-size="19" text-anchor="middle">{}</text>)", kSheetWidth / 2.0,
                       Escape(title)) +
           "\n";
    // A single run has no letter in the panels, so its label alone stands under the title. With no
    // valid run the other branch draws nothing, and the panels come out without curves.
    if (valid.size() == 1) {
        out += fmt::format(R"(<text x="{}" y="52" font-size="14" fill="#444" text-anchor="middle">{}</text>)",
                           kSheetWidth / 2.0, Escape(valid[0].label)) +
               "\n";
    } else {
        // The key: a swatch and the flags of each run, side by side.
        double x = 40.0;
        for (std::size_t r = 0; r < valid.size(); ++r) {
            const std::string colour = kRunColours[r % std::size(kRunColours)];
            out += fmt::format(R"(<line x1="{}" y1="47" x2="{}" y2="47" stroke="{}" stroke-width="3"/>)", Px(x),
                               Px(x + 26.0), colour) +
                   "\n";
            const std::string text = Prefix(valid, r) + "= " + valid[r].label;
            out += fmt::format(R"(<text x="{}" y="52" font-size="14">{}</text>)", Px(x + 32.0), Escape(text)) + "\n";
            // Moves past the swatch and its gap, an estimated 7.5 pixels per byte of text, and a
            // gap of 30. For "A = base" that is 32 + 60 + 30 = 122, so the next run starts at 162.
            x += 32.0 + 7.5 * static_cast<double>(text.size()) + 30.0;
        }
    }
    // The calls give each panel its place: record and money in the upper row at 64, ascension and
    // levels in the lower row at 64 + 488 = 552.
    out += DrawPanel(record, 0.0, kTitleBand);
    out += DrawPanel(money, kPanelWidth, kTitleBand);
    out += DrawPanel(ascension, 0.0, kTitleBand + kPanelHeight);
    out += DrawPanel(levels, kPanelWidth, kTitleBand + kPanelHeight);
    out += "</svg>\n";
    return out;
}

}  // namespace Sim
