// The player record is saved whole and synchronously after nearly every
// action, so a save (flush to disk and rename included) and a load must stay
// well inside a frame. Beside them, the anchors: the same bytes written the
// same crash-safe way (a file of its own, flushed, renamed over) and read back
// with plain system calls, which is what the disk alone costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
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

    std::filesystem::path File() const { return folder / "GameData"; }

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

std::string Bytes(const std::filesystem::path& file) {
    std::string text;
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(n));
    ::close(fd);
    return text;
}

void BM_WriteSyncAndRenameRecordBytes(benchmark::State& state) {
    FullRecord record;
    const std::string text = Bytes(record.File());
    const std::string temp = record.File().string() + ".anchor";
    if (text.empty()) return state.SkipWithError("the save wrote no record");
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!written || ::rename(temp.c_str(), record.File().c_str()) != 0)
            return state.SkipWithError("the record's bytes could not be written");
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_WriteSyncAndRenameRecordBytes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadRecordBytes(benchmark::State& state) {
    FullRecord record;
    size_t bytes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bytes = Bytes(record.File()).size());
    if (bytes == 0) return state.SkipWithError("the save wrote no record");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ReadRecordBytes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
