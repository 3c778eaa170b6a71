// The player record is saved whole and synchronously after nearly every
// action, so a save (flush to disk and rename included) and a load must stay
// well inside a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"
#include "state/GlobalManager.h"

namespace {

// A record as a player mid-week has it: six tasks with progress, every field set.
class FullRecord {
public:
    FullRecord() : folder(std::filesystem::temp_directory_path() / ("save_bench-" + std::to_string(::getpid()))) {
        engine::Log::SetStderr(false);
        std::filesystem::create_directories(folder);
        engine::PersistentData::Set(folder);
        game::GlobalManager::ResetForTests();
        auto& m = game::GlobalManager::Instance();
        m.InitWeeklyTasks();
        for (auto& task : m.taskDatas) task.taskNum = task.taskMaxNum / 2;
        m.lastLogInDate = m.lastTurnTableDate = "1698850800000";
        m.signInDate = "2023/11/01 15:00:00";
        m.nowLevel = 57;
        m.nowLogInDay = m.nowSignInDay = m.taskEarnNum = 30;
        m.skinID = m.bgID = m.addOutPointNum = m.destroyPlaneNum = m.clearOutPointNum = 3;
        m.turnTableTime = m.taskAward1 = 1;
        m.Save();
    }
    ~FullRecord() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        engine::Log::SetStderr(true);
    }

private:
    std::filesystem::path folder;
};

void BM_SaveFullRecord(benchmark::State& state) {
    FullRecord record;
    auto& manager = game::GlobalManager::Instance();
    for (auto _ : state) manager.Save();
}
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadFullRecord(benchmark::State& state) {
    FullRecord record;
    auto& manager = game::GlobalManager::Instance();
    for (auto _ : state) manager.Load();
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
