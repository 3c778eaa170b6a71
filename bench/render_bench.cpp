// What a player waits for and what the game holds: a drawn frame of the largest
// shipped level in the software renderer at 540 x 960, the start-up to the first
// drawn level frame (art generated on the way), and the peak memory of a played level.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "board/GameCtrl.h"
#include "content/art/ArtLibrary.h"
#include "content/level/LevelData.h"
#include "content/play/GameSession.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "state/GlobalManager.h"

namespace {
int LargestLevel() {
    int best = 1, most = 0;
    for (int n = 1; n <= 100; ++n) {
        const auto path = std::string(SCREW_DATA_DIR) + "/levels/" + std::to_string(n) + ".json";
        if (!std::filesystem::exists(path)) continue;
        const int holes = content::HoleCount(content::LoadLevelFile(path));
        if (holes > most) {
            most = holes;
            best = n;
        }
    }
    return best;
}

std::string DataFolder() {
    static const auto folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("screwpuzzle-render-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        return f.string();
    }();
    return folder;
}

std::unique_ptr<content::GameSession> Session(int level) {
    engine::Log::SetStderr(false);
    game::GlobalManager::ResetForTests();
    return std::make_unique<content::GameSession>(content::SessionOptions{level, {}, 11, DataFolder(), {}});
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_SoftwareFrameOfLargestLevel(benchmark::State& state) {
    const int level = LargestLevel();
    auto session = Session(level);
    session->StartPlay();
    session->World().RunFrames(90);
    engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
    renderer.Render(session->World());  // pictures drawn once, as the first frame of a level does
    for (auto _ : state) renderer.Render(session->World());
    state.counters["level"] = level;
    state.counters["screws"] = double(session->World().FindComponent<board::GameCtrl>()->AllScrews().size());
}

void BM_StartUpToFirstDrawnFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto session = Session(LargestLevel());
        auto art = std::make_shared<content::ArtLibrary>();  // nothing cached: art is generated
        engine::sdl::OffscreenRenderer renderer(540, 960, {art});
        session->StartPlay();
        session->World().Step();
        renderer.Render(session->World());
    }
}

// A level played with taps for 20 seconds of game time, drawn every frame.
void BM_PeakMemoryPlayingALevel(benchmark::State& state) {
    for (auto _ : state) {
        auto session = Session(LargestLevel());
        engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
        engine::World& world = session->World();
        session->StartPlay();
        for (int frame = 0; frame < 1200; ++frame) {
            if (frame % 20 == 0)
                if (auto* ctrl = world.FindComponent<board::GameCtrl>())
                    for (auto& ref : ctrl->AllScrews())
                        if (ref && ctrl->WouldAcceptTap(*ref)) {
                            world.GetInput().QueuePress(world.MainCamera()->WorldToScreen(ref->Position()));
                            break;
                        }
            world.Step();
            renderer.Render(world);
        }
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
}  // namespace

BENCHMARK(BM_SoftwareFrameOfLargestLevel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUpToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PeakMemoryPlayingALevel)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
