#include "sim/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace Sim {

namespace {

std::string Number(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

template <typename Field>
double Percentile(const RunResult& result, std::size_t checkpoint, double q, Field field) {
    std::vector<double> values;
    for (const auto& player : result.snapshots) {
        if (checkpoint < player.size()) values.push_back(static_cast<double>(field(player[checkpoint])));
    }
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank, so a percentile is always a value some player had.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

std::string Row(const std::string& kind, const Snapshot& s) {
    return kind + "," + std::to_string(s.attempts) + "," + Number(s.money) + "," + std::to_string(s.fragments) + "," +
           std::to_string(s.altagra) + "," + std::to_string(s.weaponLevel) + "," + std::to_string(s.record) + "," +
           std::to_string(s.hammerLevel) + "," + std::to_string(s.ascensions) + "," + Number(s.moneyFromSales) + "\n";
}

}  // namespace

std::string LevelsCsv(const RunResult& result) {
    std::string out = "level,attempts,successes,quick_passes,success_rate\n";
    for (std::size_t l = 0; l < result.levels.size(); ++l) {
        const LevelRow& row = result.levels[l];
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.6f",
                      row.attempts == 0 ? 0.0 : static_cast<double>(row.successes) / static_cast<double>(row.attempts));
        out += std::to_string(l) + "," + std::to_string(row.attempts) + "," + std::to_string(row.successes) + "," +
               std::to_string(row.quickPasses) + "," + rate + "\n";
    }
    return out;
}

std::string ProgressCsv(const RunResult& result) {
    std::string out = "row,attempts,money,fragments,altagra,weapon_level,record,hammer_level,ascensions,sales_money\n";
    std::size_t checkpoints = 0;
    for (std::size_t p = 0; p < result.snapshots.size(); ++p) {
        const auto& player = result.snapshots[p];
        checkpoints = std::max(checkpoints, player.size());
        if (!player.empty()) out += Row("player" + std::to_string(p), player.back());
    }
    for (std::size_t c = 0; c < checkpoints; ++c) {
        for (const double q : {0.1, 0.5, 0.9}) {
            Snapshot s;
            s.attempts =
                static_cast<std::int64_t>(Percentile(result, c, q, [](const Snapshot& x) { return x.attempts; }));
            s.money = Percentile(result, c, q, [](const Snapshot& x) { return x.money; });
            s.fragments =
                static_cast<std::int32_t>(Percentile(result, c, q, [](const Snapshot& x) { return x.fragments; }));
            s.altagra =
                static_cast<std::int32_t>(Percentile(result, c, q, [](const Snapshot& x) { return x.altagra; }));
            s.weaponLevel =
                static_cast<std::int32_t>(Percentile(result, c, q, [](const Snapshot& x) { return x.weaponLevel; }));
            s.record = static_cast<std::int32_t>(Percentile(result, c, q, [](const Snapshot& x) { return x.record; }));
            s.hammerLevel =
                static_cast<std::int32_t>(Percentile(result, c, q, [](const Snapshot& x) { return x.hammerLevel; }));
            s.ascensions =
                static_cast<std::int32_t>(Percentile(result, c, q, [](const Snapshot& x) { return x.ascensions; }));
            s.moneyFromSales = Percentile(result, c, q, [](const Snapshot& x) { return x.moneyFromSales; });
            out += Row(q < 0.2 ? "p10" : (q < 0.6 ? "p50" : "p90"), s);
        }
    }
    return out;
}

std::string RecordPlotSvg(const RunResult& result) {
    std::size_t checkpoints = 0;
    for (const auto& player : result.snapshots) checkpoints = std::max(checkpoints, player.size());
    constexpr double kW = 640.0;
    constexpr double kH = 400.0;
    constexpr double kM = 50.0;
    double maxX = 1.0;
    double maxY = 1.0;
    std::vector<std::vector<std::pair<double, double>>> lines(3);
    const double qs[3] = {0.1, 0.5, 0.9};
    for (std::size_t c = 0; c < checkpoints; ++c) {
        const double x = Percentile(result, c, 0.5, [](const Snapshot& s) { return s.attempts; });
        for (std::size_t k = 0; k < 3; ++k) {
            const double y = Percentile(result, c, qs[k], [](const Snapshot& s) { return s.record; });
            lines[k].emplace_back(x, y);
            maxY = std::max(maxY, y);
        }
        maxX = std::max(maxX, x);
    }
    std::string out = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="400">
<rect width="640" height="400" fill="white"/>
<line x1="50" y1="350" x2="590" y2="350" stroke="black"/>
<line x1="50" y1="350" x2="50" y2="50" stroke="black"/>
<text x="320" y="385" text-anchor="middle" font-size="14">attempts (0 to )svg";
    out += Number(maxX);
    out += R"svg()</text>
<text x="20" y="200" font-size="14" transform="rotate(-90 20 200)" text-anchor="middle">record (0 to )svg";
    out += Number(maxY);
    out += ")</text>\n";
    const char* colours[3] = {"#8888cc", "#000088", "#8888cc"};
    for (std::size_t k = 0; k < 3; ++k) {
        out += R"(<polyline fill="none" stroke=")" + std::string(colours[k]) + R"(" stroke-width=")" +
               (k == 1 ? "2" : "1") + R"(" points=")";
        for (const auto& [x, y] : lines[k]) {
            out += Number(kM + x / maxX * (kW - 2 * kM)) + "," + Number(kH - kM - y / maxY * (kH - 2 * kM)) + " ";
        }
        out += R"("/>)"
               "\n";
    }
    out +=
        "<text x=\"60\" y=\"25\" font-size=\"13\">record: median (dark), 10th and 90th percentiles (light)</text>\n"
        "</svg>\n";
    return out;
}

}  // namespace Sim
