#pragma once
#include <string>
#include <vector>

#include "LiveBoard.h"

namespace levels {

struct PlayResult {
    bool won = false;
    int taps = 0;
    int mostOutPoints = 0;          // the most holding slots in use at once
    uint64_t frames = 0;            // game time played, in frames
    std::vector<std::string> script;  // the commands of the run, replayable on its seed
    int searched = 0;               // positions the solver looked ahead from
    int transpositions = 0;         // positions it reached again, known lost, and did not search again
};

// A hurried player: a screw that fits a live box, otherwise the screw that
// frees most others, otherwise any free screw. No look-ahead.
int CasualPick(const std::vector<Choice>& choices);
PlayResult PlayCasual(const RunSpec& spec);

struct SolverLimits {
    int branches = 3;       // alternatives tried at a decision
    int wideBranches = 5;   // alternatives tried at a decision once the narrow search is lost
    int discrepancies = 6;  // most departures from the preferred tap on one line of play
    int positions = 3000;   // most positions tried in one search
};

// Search over tap orders with look-ahead by fork(): at each decision between
// distinct taps (screws of another colour or plane) the process forks; the
// child plays one alternative on, the parent keeps the position and tries the
// next alternative when the child loses. Rounds allow more and more departures
// from the preferred tap (a box first, then a colour already waiting, then the
// screw that frees most), so early mistakes are undone before deep ones; then
// the rounds again with more alternatives at each decision. A position reached
// again by another tap order, known lost, is not searched again.
PlayResult Solve(const RunSpec& spec, const SolverLimits& limits = {});

// Replays a script on its seed and tells whether it wins.
bool ReplayWins(const RunSpec& spec, const std::string& scriptText);

}  // namespace levels
