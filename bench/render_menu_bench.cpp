// The main menu in the software renderer at 540 x 960: opening a window and drawing
// its first frame, and the album of 100 level pictures scrolling.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "Timing.h"
#include "content/art/ArtLibrary.h"
#include "content/play/GameSession.h"
#include "engine/io/Log.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/ui/UI.h"
#include "engine/ui/WindowOpenAnimation.h"
#include "menu/MainUI.h"
#include "state/GlobalManager.h"

namespace {
using menu::MainUI;

struct MenuScene {
    std::unique_ptr<content::GameSession> session;
    std::unique_ptr<engine::sdl::OffscreenRenderer> renderer;

    MenuScene() {
        engine::Log::SetStderr(false);
        game::GlobalManager::ResetForTests();
        ::setenv("SCREWPUZZLE_TIME_URL", "https://127.0.0.1:9", 1);  // no time answer changes the record
        const auto folder = std::filesystem::temp_directory_path() / ("screwpuzzle-menu-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        session = std::make_unique<content::GameSession>(
            content::SessionOptions{37, {}, 11, folder.string(), {}, "MainScene"});
        auto& levels = session->Levels();
        renderer = std::make_unique<engine::sdl::OffscreenRenderer>(
            540, 960, engine::sdl::RenderServices{std::make_shared<content::ArtLibrary>([&levels](int n) {
                return std::optional<content::LevelData>(levels.Load(n));
            })});
        session->StartPlay();
        // The windows' and the album's pictures are made, one a frame, while the menu waits.
        const auto* preload = Root().GetComponent<engine::UIPreload>();
        auto waiting = [preload] { return !preload->hiddenReady || preload->preloaded < preload->sprites.size(); };
        for (int i = 0; i < 30 || (waiting() && i < 1000); ++i) Frame();
        // Then a moment at rest, in which the menu composes its closed windows ahead.
        for (int i = 0; i < 60; ++i) Frame();
        if (auto* warning = Root().Parent()->Find("Warning_Massage")) warning->Destroy();
        Frame();
    }
    engine::World& World() { return session->World(); }
    engine::SceneObject& Root() { return World().FindComponent<MainUI>()->Object(); }
    MainUI& Menu() { return *World().FindComponent<MainUI>(); }
    void Frame() {
        World().Step();
        renderer->Render(World());
    }
    engine::SceneObject& Content() { return Root().Require("Win_Collect/Window/Scroll View/Viewport/Content"); }
};

struct WindowCase {
    const char* name;
    void (MainUI::*open)();
    void (MainUI::*close)();
};
const WindowCase kWindows[] = {
    {"Win_Option", &MainUI::OpenOptionWin, &MainUI::CloseOptionWin},
    {"Win_SignIn", &MainUI::OpenSignInWin, &MainUI::CloseSignInWin},
    {"Win_MySkin", &MainUI::OpenSkinWin, &MainUI::CloseSkinWin},
    {"Win_Collect", &MainUI::OpenCollectWin, &MainUI::CloseCollectWin},
    {"Win_Rank", &MainUI::OpenRankWin, &MainUI::CloseRankWin},
    {"Win_Turntable", &MainUI::OpenTurntableWin, &MainUI::CloseTurntableWin},
    {"Win_WeeklyTasks", &MainUI::OpenWeeklyTasksWin, &MainUI::CloseWeeklyTasksWin},
    {"Win_Favorites", &MainUI::OpenFavoritesWin, &MainUI::CloseFavoritesWin},
};

// One press of a window's button and the frame that shows it, window after window
// closed again between iterations. The very first opening in the scene (its
// pictures made then) is reported apart as cold_ms, and the first frame of it that
// shows the window as cold_shown_ms.
void BM_SoftwareMenuWindowOpenAndFirstFrame(benchmark::State& state) {
    const WindowCase& c = kWindows[size_t(state.range(0))];
    state.SetLabel(c.name);
    MenuScene scene;
    engine::SceneObject& window = scene.Root().Require(c.name);
    engine::SceneObject& panel = window.Require("Window");
    auto* opening = panel.GetComponent<engine::WindowOpenAnimation>();
    // Open, partly faded in: the frame shows the window on its way in.
    auto showsOpening = [&] {
        const float alpha = engine::ui::GroupAlpha(panel);
        return window.ActiveSelf() && opening && opening->IsPlaying() && alpha > 0 && alpha < 1;
    };
    auto elapsedMs = [](auto since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
    };
    const auto coldStart = std::chrono::steady_clock::now();
    (scene.Menu().*c.open)();
    scene.Frame();
    const double coldMs = elapsedMs(coldStart);
    if (!window.ActiveSelf() || !opening || !opening->IsPlaying())
        return state.SkipWithError("the window did not open with its animation");
    // The very first opening may show nothing of the window in its first frame (its
    // fade starts at 0); the first frame that shows it is timed apart.
    double coldShownMs = coldMs;
    if (!showsOpening()) {
        const auto shownStart = std::chrono::steady_clock::now();
        scene.Frame();
        coldShownMs = elapsedMs(shownStart);
        if (!showsOpening()) return state.SkipWithError("the first opening did not show the window in its second frame");
    }
    int shownOpening = 0;
    bench::FrameTimes times;
    for (auto _ : state) {
        (scene.Menu().*c.close)();
        for (int i = 0; i < 3; ++i) scene.Frame();
        state.SetIterationTime(times.Time([&] {
            (scene.Menu().*c.open)();
            scene.Frame();
        }));
        shownOpening += showsOpening();
    }
    times.Report(state);
    if (shownOpening != int(state.iterations())) state.SkipWithError("a frame did not show the window opening");
    state.counters["cold_ms"] = coldMs;
    state.counters["cold_shown_ms"] = coldShownMs;
    state.counters["ui_graphics"] = double(window.GetComponentsInChildren<engine::Graphic>(false).size());
}

// The album scrolled by a finger's worth every frame, back and forth over all rows.
void BM_SoftwareAlbumScrollFrame(benchmark::State& state) {
    MenuScene scene;
    scene.Menu().OpenCollectWin();
    for (int i = 0; i < 30; ++i) scene.Frame();
    engine::SceneObject& content = scene.Content();
    auto* list = content.GetComponent<engine::UIScrollContent>();
    if (content.ChildCount() != 100 || !list) return state.SkipWithError("the album does not hold 100 entries");
    const float range = list->ContentHeight() - content.GetComponent<engine::RectTransform>()->ReferenceRect().height;
    if (range <= 0) return state.SkipWithError("the album does not scroll");
    float step = 24;
    int moved = 0;
    for (auto _ : state) {
        const float before = list->scroll;
        if (list->scroll + step > range || list->scroll + step < 0) step = -step;
        list->scroll += step;
        scene.Frame();
        moved += list->scroll != before;
    }
    if (moved * 10 < int(state.iterations()) * 9) state.SkipWithError("the album did not scroll in most frames");
    state.counters["entries"] = content.ChildCount();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
}  // namespace

BENCHMARK(BM_SoftwareMenuWindowOpenAndFirstFrame)->DenseRange(0, 7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareAlbumScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
