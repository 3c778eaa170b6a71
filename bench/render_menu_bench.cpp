// The main menu in the software renderer at 540 x 960: its first frames from a fresh
// start, opening a window and drawing its first frame, and the album of 100 level
// pictures scrolling.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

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
    int levelPictures = 0;  // the album's pictures begun: each reads its level

    // Settled: the menu has made its pictures and rested; else just started.
    explicit MenuScene(bool settled = true) {
        engine::Log::SetStderr(false);
        game::GlobalManager::ResetForTests();
        ::setenv("SCREWPUZZLE_TIME_URL", "https://127.0.0.1:9", 1);  // no time answer changes the record
        const auto folder = std::filesystem::temp_directory_path() / ("screwpuzzle-menu-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        session = std::make_unique<content::GameSession>(
            content::SessionOptions{37, {}, 11, folder.string(), {}, "MainScene"});
        auto& levels = session->Levels();
        renderer = std::make_unique<engine::sdl::OffscreenRenderer>(
            540, 960, engine::sdl::RenderServices{std::make_shared<content::ArtLibrary>([this, &levels](int n) {
                ++levelPictures;
                return std::optional<content::LevelData>(levels.Load(n));
            })});
        session->StartPlay();
        if (!settled) return;
        // The windows' and the album's pictures are made while the menu waits, some
        // on a worker over as many frames as they take.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        for (int i = 0; i < 30 || (MakingPictures() && std::chrono::steady_clock::now() < deadline); ++i) Frame();
        // Then a moment at rest, in which the menu composes its closed windows ahead.
        for (int i = 0; i < 60; ++i) Frame();
        if (auto* warning = Root().Parent()->Find("Warning_Massage")) warning->Destroy();
        Frame();
    }
    engine::World& World() { return session->World(); }
    engine::SceneObject& Root() { return World().FindComponent<MainUI>()->Object(); }
    MainUI& Menu() { return *World().FindComponent<MainUI>(); }
    bool MakingPictures() {
        const auto* preload = Root().GetComponent<engine::UIPreload>();
        return !preload->hiddenReady || preload->preloaded < preload->sprites.size();
    }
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

// The menu's first 150 frames from a fresh start, at 60 a second, while it makes its closed windows'
// and the album's pictures: the processor time of the very first frame (every
// picture the menu shows is made then) apart, and the median, p90 and worst of the
// others; and how many of the album's pictures were begun while they ran.
void BM_SoftwareMenuFirstFrames(benchmark::State& state) {
    constexpr int kFrames = 150;
    std::vector<double> first, cpu;
    int begun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MenuScene scene(false);
        const int before = scene.levelPictures;
        state.ResumeTiming();
        // Paced as a 60 Hz display would: pictures made off the frame's thread take
        // the frames' time.
        auto due = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const double start = bench::ThreadSeconds();
            scene.Frame();
            (i == 0 ? first : cpu).push_back((bench::ThreadSeconds() - start) * 1e3);
            due += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(due);
        }
        begun += scene.levelPictures - before;
    }
    if (begun < 10 * int(state.iterations())) return state.SkipWithError("the album's pictures were not being made in the first frames");
    state.counters["first_cpu_ms"] = bench::Percentile(first, 0.5);
    state.counters["cpu_p50_ms"] = bench::Percentile(cpu, 0.5);
    state.counters["cpu_p90_ms"] = bench::Percentile(cpu, 0.9);
    state.counters["cpu_worst_ms"] = bench::Percentile(cpu, 1);
    state.counters["album_pictures"] = double(begun) / double(state.iterations());
}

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

// A window's button pressed by the pointer and held down while the window opens
// over the menu: the frames while it is held (the button darkened under the dim),
// the window closed again between presses, untimed.
void BM_SoftwareMenuFrameWhileButtonHeld(benchmark::State& state) {
    MenuScene scene;
    engine::SceneObject& button = scene.Root().Require("Top_ButtonGroup/Button_Option");
    const auto* held = button.GetComponent<engine::Selectable>();
    const engine::SceneObject& window = scene.Root().Require("Win_Option");
    const engine::Rect rect = button.GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 at{rect.x + rect.width / 2, rect.y + rect.height / 2};
    auto& input = scene.World().GetInput();
    int heldFrames = 0, timedFrames = 0;
    bench::FrameTimes times;
    for (auto _ : state) {
        input.Queue({engine::Input::PointerEvent::Kind::Down, at});
        for (int i = 0; i < 12; ++i, ++timedFrames) {
            times.Time([&] { scene.Frame(); });
            heldFrames += held->IsHeld() && window.ActiveSelf();
        }
        state.PauseTiming();
        input.Queue({engine::Input::PointerEvent::Kind::Up, at});
        for (int i = 0; i < 30; ++i) scene.Frame();
        scene.Menu().CloseOptionWin();
        for (int i = 0; i < 30; ++i) scene.Frame();
        state.ResumeTiming();
    }
    if (heldFrames != timedFrames) return state.SkipWithError("a timed frame did not show the button held under its window");
    times.Report(state);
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

BENCHMARK(BM_SoftwareMenuFirstFrames)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareMenuWindowOpenAndFirstFrame)->DenseRange(0, 7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareMenuFrameWhileButtonHeld)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareAlbumScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
