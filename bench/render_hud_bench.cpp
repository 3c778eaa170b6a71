// A drawn frame of the play screen as a player sees it with a window open: the
// largest shipped level under the whole interface, the options window over its dim
// overlay, in the software renderer at 540 x 960; once at rest, once while the
// window keeps opening (its scale and fade change every frame). Then the first
// opening of each of the play screen's windows, which are built when first opened.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "Timing.h"
#include "board/GameCtrl.h"
#include "content/art/ArtLibrary.h"
#include "content/level/LevelData.h"
#include "content/play/GameSession.h"
#include "engine/io/Log.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/ui/UI.h"
#include "engine/ui/WindowOpenAnimation.h"
#include "playui/GameUI.h"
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

struct HudScene {
    std::unique_ptr<content::GameSession> session;
    engine::SceneObject* window = nullptr;
    int level = 0;

    explicit HudScene(bool optionsOpen = true) {
        engine::Log::SetStderr(false);
        game::GlobalManager::ResetForTests();
        const auto folder = std::filesystem::temp_directory_path() / ("screwpuzzle-hud-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        level = LargestLevel();
        session = std::make_unique<content::GameSession>(content::SessionOptions{level, {}, 11, folder.string(), {}});
        session->StartPlay();
        World().RunFrames(60);
        if (!optionsOpen) return;
        if (auto* hud = World().FindComponent<playui::GameUI>()) hud->OpenOptionWin();
        World().RunFrames(60);
        window = World().Find("Canvas/GameUI/Win_Option");
    }
    engine::World& World() { return session->World(); }

    // What the frame must show, or why the scene is not the one the benchmark names.
    std::string Fault() {
        auto* ctrl = World().FindComponent<board::GameCtrl>();
        if (!ctrl || ctrl->AllScrews().empty()) return "the level was not built";
        if (!window || !window->ActiveInHierarchy()) return "the options window is not open";
        const auto* dim = window->GetComponent<engine::UIImage>();
        if (!dim || dim->color.a <= 0) return "the window has no dim overlay";
        return {};
    }
    void Count(benchmark::State& state) {
        state.counters["level"] = level;
        state.counters["screws"] = double(World().FindComponent<board::GameCtrl>()->AllScrews().size());
        state.counters["ui_graphics"] = double(World().Find("Canvas")->GetComponentsInChildren<engine::Graphic>(false).size());
    }
};

void BM_SoftwareFrameOfHudWithWindowOpen(benchmark::State& state) {
    HudScene scene;
    if (auto fault = scene.Fault(); !fault.empty()) return state.SkipWithError(fault.c_str());
    engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
    renderer.Render(scene.World());  // pictures drawn once, as the first frame of a level does
    bench::FrameTimes times;
    for (auto _ : state) state.SetIterationTime(times.Time([&] { renderer.Render(scene.World()); }));
    times.Report(state);
    scene.Count(state);
}

void BM_SoftwareFrameOfHudWhileWindowOpens(benchmark::State& state) {
    HudScene scene;
    if (auto fault = scene.Fault(); !fault.empty()) return state.SkipWithError(fault.c_str());
    auto* opening = scene.window->Require("Window").GetComponent<engine::WindowOpenAnimation>();
    engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
    renderer.Render(scene.World());
    int frames = 0, openingFrames = 0;
    bench::FrameTimes times;
    for (auto _ : state) {
        if (frames++ % 12 == 0) opening->Restart();
        scene.World().Step();
        openingFrames += opening->IsPlaying();
        state.SetIterationTime(times.Time([&] { renderer.Render(scene.World()); }));
    }
    times.Report(state);
    if (openingFrames * 2 < frames) state.SkipWithError("the window was at rest in most frames");
    state.counters["opening_share"] = double(openingFrames) / double(frames);
    scene.Count(state);
}

// The play screen's windows, each opened as the game opens it, over the window it
// opens from.
struct PlayWindow {
    const char* name;
    void (playui::GameUI::*open)();
    void (playui::GameUI::*from)();
};
constexpr PlayWindow kPlayWindows[] = {{"Win_Option", &playui::GameUI::OpenOptionWin, nullptr},
                                       {"Win_SetBG", &playui::GameUI::OpenSetBGWin, &playui::GameUI::OpenOptionWin},
                                       {"Win_Success", &playui::GameUI::OpenSuccessWin, nullptr},
                                       {"Win_Lose", &playui::GameUI::OpenLoseWin, nullptr}};

// A window's first opening on a level just built: from the call that opens it to the
// drawn frame that first shows it (the frame that builds it; the success window
// opens a moment after its call, and only its frame counts). Every run builds the
// level again, untimed, so that the window was never built before.
void BM_SoftwarePlayWindowFirstOpening(benchmark::State& state) {
    const PlayWindow& w = kPlayWindows[size_t(state.range(0))];
    state.SetLabel(w.name);
    HudScene scene(false);
    engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
    bench::FrameTimes times;
    for (auto _ : state) {
        scene.World().LoadSceneNow("GameScene");
        scene.World().RunFrames(60);
        auto* ui = scene.World().FindComponent<playui::GameUI>();
        if (!ui) return state.SkipWithError("the play screen was not built");
        if (w.from) {
            (ui->*w.from)();
            scene.World().RunFrames(30);
        }
        renderer.Render(scene.World());
        if (ui->IsBuilt(w.name)) return state.SkipWithError("the window was built before its first opening");
        const engine::SceneObject* window = ui->Object().Find(w.name);
        bool shown = false;
        for (int frame = 0; frame < 120 && !shown; ++frame) {
            const double seconds = times.Time([&] {
                if (frame == 0) (ui->*w.open)();
                scene.World().Step();
                renderer.Render(scene.World());
            });
            shown = window && window->ActiveInHierarchy();
            if (shown)
                state.SetIterationTime(seconds);
            else
                times.Forget();
        }
        if (!shown) return state.SkipWithError("the window did not open");
        const auto* panel = window->Find("Window");
        const auto* opening = panel ? panel->GetComponent<engine::WindowOpenAnimation>() : nullptr;
        if (!opening || !opening->IsPlaying()) return state.SkipWithError("the window did not open with its animation");
    }
    times.Report(state);
}
}  // namespace

// Only the drawing is timed; the spread of the frames is in the counters.
BENCHMARK(BM_SoftwareFrameOfHudWithWindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_SoftwareFrameOfHudWhileWindowOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_SoftwarePlayWindowFirstOpening)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
