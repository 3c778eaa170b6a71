// The player record is saved whole and synchronously after nearly every
// action, so a save (flush to disk and rename included) and a load must stay
// well inside a frame. Beside each, in turn, its anchor: the same bytes written
// the same crash-safe way (a file of its own, flushed, renamed over), or read
// back, with plain system calls, which is what the disk alone costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Timing.h"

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

std::string Bytes(const std::filesystem::path& file) {
    std::string text;
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(n));
    ::close(fd);
    return text;
}

bool WriteSyncAndRename(const std::string& text, const std::filesystem::path& file) {
    const std::string temp = file.string() + ".anchor";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return written && ::rename(temp.c_str(), file.c_str()) == 0;
}

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Times `measured` as the iteration and `anchor` right after it, in turn, so that
// their ratio holds while the disk's speed drifts; `measured`'s processor time too.
template <class Measured, class Anchor>
void InTurn(benchmark::State& state, Measured measured, Anchor anchor) {
    double seconds = 0, anchorSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        const double cpu = bench::ThreadSeconds();
        const auto start = Clock::now();
        measured();
        const double once = Since(start);
        state.SetIterationTime(once);
        seconds += once;
        cpuSeconds += bench::ThreadSeconds() - cpu;
        const auto anchorStart = Clock::now();
        if (!anchor()) return state.SkipWithError("the record's bytes could not be written or read");
        anchorSeconds += Since(anchorStart);
    }
    const double n = double(state.iterations());
    state.counters["cpu_us"] = cpuSeconds * 1e6 / n;
    state.counters["anchor_us"] = anchorSeconds * 1e6 / n;
    state.counters["ratio"] = anchorSeconds > 0 ? seconds / anchorSeconds : 0;
}

void BM_SaveFullRecord(benchmark::State& state) {
    FullRecord record;
    auto& manager = game::GlobalManager::Instance();
    const std::string text = Bytes(record.File());
    if (text.empty()) return state.SkipWithError("the save wrote no record");
    InTurn(state, [&] { manager.Save(); }, [&] { return WriteSyncAndRename(text, record.File()); });
}
BENCHMARK(BM_SaveFullRecord)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadFullRecord(benchmark::State& state) {
    FullRecord record;
    auto& manager = game::GlobalManager::Instance();
    InTurn(state, [&] { manager.Load(); }, [&] { return !Bytes(record.File()).empty(); });
}
BENCHMARK(BM_LoadFullRecord)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
