// The performance report's tables, in Markdown, from the benchmarks' results.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "report/BenchResults.h"

namespace benchreport {

enum class Mark { Met, Missed, Unknown };

// One figure: what was measured, its anchor and the ratio to it, its goal.
struct Row {
    std::string figure, measured, anchor, ratio, goal;
    Mark mark = Mark::Unknown;
};

// Every performance goal, in the report's order; a figure whose benchmark did
// not run or refused its scene is Unknown and says why in `measured`.
std::vector<Row> GoalRows(const Results& results);

void PrintGoals(const Results& results, std::ostream& out);
// Per board size found in the results: build, frames, engine against raw Box2D, headless play.
void PrintGrowth(const Results& results, std::ostream& out);
// The command behind each program's figures, and the programs that gave none.
void PrintCommands(const Results& results, std::ostream& out);

}  // namespace benchreport
