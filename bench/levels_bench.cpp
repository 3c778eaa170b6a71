// The level tool's costs: a casual player's full play of the largest shipped
// level against the game time it plays, and the report's work for that level
// on all cores, projected to every shipped level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "AutoPlayers.h"
#include "Difficulty.h"
#include "WorkPool.h"
#include "content/level/LevelData.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"

namespace {
namespace fs = std::filesystem;

struct Largest {
    int level = 0, screws = 0, levels = 0;
    std::string file;
};

Largest FindLargest() {
    Largest l;
    const auto paths = levels::DefaultPaths();
    for (int n = 1;; ++n) {
        const fs::path file = fs::path(paths.levels) / (std::to_string(n) + ".json");
        if (!fs::exists(file)) break;
        l.levels = n;
        const int screws = content::HoleCount(content::LoadLevelFile(file.string()));
        if (screws > l.screws) l = {n, screws, n, file.string()};
    }
    return l;
}

// A full play: a seed on which the casual player wins, so every screw is played.
void BM_CasualFullPlayOfLargestLevel(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const Largest largest = FindLargest();
    levels::ScratchFolder scratch;
    uint64_t seed = 0;
    for (uint64_t s = 1; s <= 20 && !seed; ++s)
        if (levels::PlayCasual({largest.file, largest.level, s, scratch.Path()}).won) seed = s;
    if (!seed) return state.SkipWithError("the casual player wins the largest level on no seed from 1 to 20");
    double gameSeconds = 0, realSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const levels::PlayResult r = levels::PlayCasual({largest.file, largest.level, seed, scratch.Path()});
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!r.won) return state.SkipWithError("the winning seed lost on a later run: play is not deterministic");
        gameSeconds += double(r.frames) * engine::Time::kFixedStep;
    }
    state.counters["level"] = largest.level;
    state.counters["screws"] = largest.screws;
    state.counters["game_s_per_play"] = gameSeconds / double(state.iterations());
    state.counters["percent_of_game_time"] = 100.0 * realSeconds / gameSeconds;
}
BENCHMARK(BM_CasualFullPlayOfLargestLevel)->Unit(benchmark::kMillisecond);

// Both players on 20 seeds of the largest level, on every core, as the report
// plays each level; the projection assumes every level costs as much.
void BM_ReportOfLargestLevelOnAllCores(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const Largest largest = FindLargest();
    constexpr int kSeeds = 20;
    int solverWins = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto lines = levels::RunInWorkers(2 * kSeeds, levels::DefaultJobs(), [&](std::size_t task) {
            levels::ScratchFolder scratch;
            const levels::RunSpec spec{largest.file, largest.level, task / 2 + 1, scratch.Path()};
            return std::string((task % 2 ? levels::PlayCasual(spec) : levels::Solve(spec)).won ? "1" : "0");
        }, "bench");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (std::size_t i = 0; i < lines.size(); i += 2) solverWins += lines[i] == "1" ? 1 : 0;
    }
    state.counters["runs"] = 2 * kSeeds;
    state.counters["solver_wins"] = double(solverWins) / double(state.iterations());
    state.counters["jobs"] = levels::DefaultJobs();
    state.counters["projected_report_min"] = seconds / double(state.iterations()) * largest.levels / 60.0;
}
BENCHMARK(BM_ReportOfLargestLevelOnAllCores)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
