#pragma once

#include <string>

#include "sim/simulator.h"

// What a designer reads from a run: CSV tables and SVG plots.
namespace Sim {

// CSV texts of a result.
std::string LevelsCsv(const RunResult& result);
std::string ProgressCsv(const RunResult& result);
// An SVG line plot of the record over attempts: median with the 10th and 90th percentiles.
std::string RecordPlotSvg(const RunResult& result);

}  // namespace Sim
