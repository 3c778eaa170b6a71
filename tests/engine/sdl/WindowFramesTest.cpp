#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/sdl/WindowFrames.h"

using namespace engine;

namespace {
struct StepCounter : Component {
    int steps = 0;
    void OnUpdate() override { ++steps; }
};
}  // namespace

// The platform calls one frame at a time: each runs the world once and then the
// caller's follow-up, and says when the window wants to close.
TEST(WindowFrames, EachCallRunsOneFrameUntilTheWindowIsAskedToClose) {
    // SDL's dummy video: a window without the GL drivers, which keep allocations until exit.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_VideoInit("dummy"), 0) << SDL_GetError();
    {
        World world;
        auto& counter = world.CreateObject("Counter").AddComponent<StepCounter>();
        sdl::Window window;
        int followUps = 0;
        sdl::WindowFrames frames(world, window, [&] { ++followUps; });
        EXPECT_TRUE(frames.RunFrame());
        EXPECT_TRUE(frames.RunFrame());
        window.RequestQuit();
        EXPECT_FALSE(frames.RunFrame());
        EXPECT_EQ(world.GetTime().frameCount, 3u);
        EXPECT_EQ(counter.steps, 3);
        EXPECT_EQ(followUps, 3);
        EXPECT_NEAR(world.GetTime().unscaledDeltaTime, 0, sdl::kMaxFrameSeconds) << "measured, within the cap";
        EXPECT_EQ(world.GetRenderer(), window.FrameRenderer().get()) << "the window draws the frames";
    }
    SDL_VideoQuit();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}
