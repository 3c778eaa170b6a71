// The board's costs: building a 300-screw level, and a frame while ten screws fly,
// each beside the raw Box2D step of the same world.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "board/GameCtrl.h"
#include "board/ScrewData.h"
#include "content/play/GameSession.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "state/GlobalManager.h"

namespace {
// Ten layers of ten plates with three holes each: 300 screws.
std::string WriteBigLevel(const std::filesystem::path& folder) {
    nlohmann::json level{{"colorNum", 9}, {"firstProgress", 0}, {"firstColorNum", 0}, {"prepared", true}};
    level["groups"] = nlohmann::json::array();
    for (int g = 0; g < 10; ++g) {
        nlohmann::json planes = nlohmann::json::array();
        for (int p = 0; p < 10; ++p) {
            const float x = -3.2f + 1.6f * float(p % 5) + (g % 2 ? 0.4f : 0);
            const float y = 2.2f - 2.2f * float(p / 5) - 0.3f * float(g % 3);
            planes.push_back({{"name", "Plane" + std::to_string(g * 10 + p)},
                              {"position", {x, y}},
                              {"rotation", 15 * (p % 3)},
                              {"outline", {{-0.7, -0.9}, {0.7, -0.9}, {0.7, 0.9}, {-0.7, 0.9}}},
                              {"holes", {{{"position", {0, -0.5}}}, {{"position", {0, 0.3}}}, {{"position", {0.25, -0.1}}}}}});
        }
        level["groups"].push_back({{"name", "Group" + std::to_string(g)}, {"planes", planes}});
    }
    const auto path = folder / "big.json";
    std::ofstream(path) << level.dump();
    return path.string();
}

struct Fixture {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("screwpuzzle-bench-" + std::to_string(getpid()));
    std::string level;
    Fixture() {
        std::filesystem::create_directories(folder);
        level = WriteBigLevel(folder);
        engine::Log::SetStderr(false);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
    std::unique_ptr<content::GameSession> Session() {
        game::GlobalManager::ResetForTests();
        return std::make_unique<content::GameSession>(
            content::SessionOptions{2, level, 5, folder.string(), {}});
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_BuildLevel300(benchmark::State& state) {
    auto session = Shared().Session();
    session->World().RegisterScene("Empty", [](engine::World&) {});
    for (auto _ : state) {
        state.PauseTiming();
        session->World().LoadSceneNow("Empty");  // tearing the last one down is not building
        state.ResumeTiming();
        session->StartPlay();
        session->World().Step();
    }
    auto* ctrl = session->World().FindComponent<board::GameCtrl>();
    state.counters["screws"] = double(ctrl->AllScrews().size());
}

void BM_RawBox2DStepOfLevel300(benchmark::State& state) {
    auto session = Shared().Session();
    session->StartPlay();
    session->World().RunFrames(60);
    for (auto _ : state) session->World().Physics().Box2D().Step(1.0f / 60, 8, 3);
}

// Ten free screws are sent off one a frame, then frames are timed while they fly.
void BM_FrameWithTenFlying(benchmark::State& state) {
    auto session = Shared().Session();
    session->StartPlay();
    engine::World& world = session->World();
    world.RunFrames(60);
    auto* ctrl = world.FindComponent<board::GameCtrl>();
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int flying = 0;
        for (auto& ref : ctrl->AllScrews())
            if (auto* s = ref.Get(); s && s->GetComponent<board::ScrewData>()->startAction) ++flying;
        while (flying < 10 && next < ctrl->AllScrews().size()) {
            engine::SceneObject* s = ctrl->AllScrews()[next++].Get();
            if (!s || !ctrl->WouldAcceptTap(*s)) continue;
            world.GetInput().QueuePress(world.MainCamera()->WorldToScreen(s->Position()));
            world.Step();
            ++flying;
        }
        if (next >= ctrl->AllScrews().size()) {  // start over on a fresh board
            session->StartPlay();
            world.RunFrames(60);
            ctrl = world.FindComponent<board::GameCtrl>();
            next = 0;
        }
        state.ResumeTiming();
        world.Step();
    }
}
}  // namespace

BENCHMARK(BM_BuildLevel300)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawBox2DStepOfLevel300)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithTenFlying)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
