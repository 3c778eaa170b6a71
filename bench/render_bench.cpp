// A software-rendered frame of the largest shipped level at 540 x 960 while it is
// played: between timed frames the board steps and takes taps, so plates swing,
// screws fly and boxes close; only the drawing is timed.
#include <benchmark/benchmark.h>

#include "BoardPlay.h"
#include "ShippedLevels.h"
#include "Timing.h"
#include "content/art/ArtLibrary.h"
#include "engine/physics/Physics.h"
#include "engine/sdl/OffscreenRenderer.h"

namespace {
// Plane bodies that hang free: turning, so drawn at a new angle.
int SwingingPlates(engine::World& world) {
    int n = 0;
    for (b2Body* b = world.Physics().Box2D().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsEnabled() && !b->IsFixedRotation() && std::abs(b->GetAngularVelocity()) > 1e-3f)
            ++n;
    return n;
}

// Frames without a tap or anything moving after which the board counts as played out.
constexpr int kIdleFrames = 30;

// A closing box leaves its row and flies off on its own.
int ClosingBoxes(engine::World& world) {
    int n = 0;
    for (auto* top : world.TopLevelObjects())
        if (auto* b = top->GetComponent<board::BoxData>(); b && b->Closing() && !top->IsDestroyed()) ++n;
    return n;
}

void BM_SoftwareFrameInPlayOfLargestLevel(benchmark::State& state) {
    static const int level = bench::LargestShippedLevel();
    auto session = bench::Session(level);
    auto player = std::make_unique<bench::BoardPlayer>(*session);
    engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
    auto begin = [&] {
        session->World().RunFrames(40);
        player->OpenAllBoxes();
        renderer.Render(session->World());  // the level's first frame draws every picture once
    };
    begin();
    bench::FrameTimes times;
    long flying = 0, swinging = 0, closing = 0;
    int boards = 1, idle = 0;
    for (auto _ : state) {
        if (!player->SameBoard() || player->Lost())
            return state.SkipWithError("the board was lost or reloaded during play");
        if (player->Won() || idle > kIdleFrames) {
            session = bench::Session(level);  // played out: a fresh board, between timed frames
            player = std::make_unique<bench::BoardPlayer>(*session);
            begin();
            ++boards;
            idle = 0;
        }
        const bool tapped = player->Tap();
        session->World().Step();
        idle = tapped || player->Ctrl().BoardBusy() ? 0 : idle + 1;
        flying += player->InFlight();
        swinging += SwingingPlates(session->World());
        closing += ClosingBoxes(session->World());
        state.SetIterationTime(times.Time([&] { renderer.Render(session->World()); }));
    }
    const double frames = double(times.Frames());
    state.counters["level"] = level;
    state.counters["screws"] = double(player->Ctrl().AllScrews().size());
    state.counters["in_flight_mean"] = double(flying) / frames;
    state.counters["swinging_mean"] = double(swinging) / frames;
    state.counters["closing_frames"] = double(closing);
    state.counters["boards"] = boards;
    times.Report(state);
    if (flying == 0 || swinging == 0 || closing == 0)
        state.SkipWithError("the timed frames showed no flying screw, swinging plate or closing box");
}
}  // namespace

BENCHMARK(BM_SoftwareFrameInPlayOfLargestLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);
BENCHMARK_MAIN();
