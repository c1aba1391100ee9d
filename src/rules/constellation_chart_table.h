#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/math.h"

// The star charts as data: for each constellation, where its stars sit, in the order the
// chart joins them. The scene builds one chart per constellation from it at start-up.
namespace Rules {

// Where the table lives under the asset root.
inline constexpr std::string_view kConstellationChartTablePath = "data/constellations.csv";

// The canvas a chart is laid out on, in canvas units; positions are measured from its
// top-left corner, y down.
inline constexpr Engine::Vector2 kConstellationChartSize{1000.0f, 1300.0f};
// More stars than any sky picture needs; keeps a broken table from filling the screen.
inline constexpr int kMaxConstellationNodes = 64;

struct ConstellationChart {
    std::string id;                      // the constellation id its points are kept under
    std::vector<Engine::Vector2> nodes;  // star centres, in chart order
    std::vector<int> lines;              // the line of the text each node was read from, from 1
};

struct ConstellationChartTableError {
    int line = 0;  // from 1
    std::string message;
};

// What a table's text says: its charts in the order they first appear, or why it cannot
// be used. With errors, charts holds the lines that read, for the messages' sake only.
struct ConstellationChartTable {
    std::vector<ConstellationChart> charts;
    std::vector<ConstellationChartTableError> errors;

    bool ok() const { return errors.empty(); }
    // The chart of this constellation, or nullptr.
    const ConstellationChart* Find(std::string_view id) const;
};

// Reads the table: comment lines ('#' first) and blank lines are skipped; the first other
// line is the header "constellation,x,y"; then one star a line, three fields separated by
// commas, blanks around a field ignored:
//   constellation  letters and digits (no '_': a node id is the constellation id, '_' and
//                  its number, and the part before the first '_' names the constellation)
//   x, y           numbers within the chart's canvas (0..1000, 0..1300)
// A constellation's stars are consecutive lines, in chart order; no two of its stars share
// a place, and it has at most kMaxConstellationNodes. A byte-order mark and CR line ends
// are accepted. Pure: it reads only the text, and reports every bad line with its number.
ConstellationChartTable ParseConstellationChartTable(std::string_view text);

}  // namespace Rules
