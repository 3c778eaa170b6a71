#pragma once
#include <optional>
#include <string>
#include <vector>

#include "AutoPlayers.h"
#include "content/level/LevelData.h"

namespace levels {

// One level's figures over a number of seeds, for the report.
struct LevelStats {
    int level = 0;
    int screws = 0, groups = 0, colours = 0, ice = 0;
    int seeds = 0;
    int solverWins = 0, casualWins = 0;
    int mostOutPoints = 0;  // the most holding slots the solver's wins used at once
    int winTaps = 0;        // taps of the solver's win on the first seed it won
};

// The casual player's win rate the shipped levels aim at: 1 on the first
// levels, falling to about 0.35 by level 100; every fifth level a dip.
double TargetCasualRate(int level);

// The folders a run reads and writes, below the source tree by default.
struct Paths {
    std::string levels;     // data/levels
    std::string solutions;  // data/levels/solutions: one winning script per level
    std::string docs;       // docs
};
Paths DefaultPaths();

// Writes a level file, prepared for play (built and stepped once first).
void WritePrepared(content::LevelData level, const std::string& path);

struct TuneOptions {
    int seeds = 20;  // game seeds each candidate is played on
    // A share (0.1 for ten points): only a shipped level whose casual rate is
    // further than that from its target is tuned, and it is replaced only by a
    // proven candidate closer to the target. None: every level is remade.
    std::optional<double> missing;
    int pass = 0;  // 0 to 4: each pass draws its candidates from other generator seeds
};

// Generates level `number` from the profile curve, searching seeds and
// difficulty shifts for the casual target, proves it with the solver, and
// writes the level file and its winning script. Returns a line for the log.
std::string TuneLevel(int number, const Paths& paths, const TuneOptions& options);

// Plays every shipped level on `seeds` seeds with both players, in parallel,
// and writes docs/levels-report.md, the chart and a preview of each level.
std::vector<LevelStats> WriteReport(const Paths& paths, int seeds, int jobs);

// The chart: win rates of both players by level.
void WriteChart(const std::vector<LevelStats>& stats, const std::string& png);

}  // namespace levels
