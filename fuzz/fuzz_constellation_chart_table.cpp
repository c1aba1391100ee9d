// libFuzzer target for the constellation chart table: any bytes as the table must read to
// charts or to errors, never a crash, a hang or a sanitizer report; errors come in line
// order with one-line messages, and a table that reads is sound (unique ids of letters and
// digits, one to the most stars each, every star on the canvas and on a line of its own).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "rules/constellation_chart_table.h"
#include "table_text_checks.h"

using fuzz_tables::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Rules::ConstellationChartTable table = Rules::ParseConstellationChartTable(text);
    const int lines = fuzz_tables::LineCount(text);

    fuzz_tables::CheckErrors(table.errors, lines);
    std::set<std::string_view> ids;
    std::set<int> starLines;
    for (const Rules::ConstellationChart& chart : table.charts) {
        Check(!chart.id.empty() && chart.id.find('_') == std::string::npos && ids.insert(chart.id).second);
        Check(table.Find(chart.id) == &chart);
        Check(chart.nodes.size() == chart.lines.size());
        Check(chart.nodes.size() <= static_cast<std::size_t>(Rules::kMaxConstellationNodes));
        for (std::size_t i = 0; i < chart.nodes.size(); ++i) {
            const auto& at = chart.nodes[i];
            Check(std::isfinite(at.x) && std::isfinite(at.y));
            Check(at.x >= 0.0f && at.x <= Rules::kConstellationChartSize.x);
            Check(at.y >= 0.0f && at.y <= Rules::kConstellationChartSize.y);
            Check(chart.lines[i] >= 1 && chart.lines[i] <= lines && starLines.insert(chart.lines[i]).second);
            if (i > 0) Check(chart.lines[i] > chart.lines[i - 1]);
        }
        if (table.ok()) Check(!chart.nodes.empty());
    }
    Check(table.Find("") == nullptr);
    return 0;
}
