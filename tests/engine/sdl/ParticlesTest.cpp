/*
 * Tests particle bursts first as plain numbers, then as pixels. The first test asks ParticlesAt
 * for the particles of a system at chosen ages, with no renderer involved. The other two put a
 * system into a SceneFixture world, run frames and count lit pixels in the captured picture. Equal
 * arguments must give equal particles, and the last test leans on that when a renderer joins in
 * the middle of a burst.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.h"
#include "engine/sdl/Particles.h"

using namespace engine;
using namespace sdltest;

TEST(Particles, BurstFliesOutRadiallyFadesAndEndsUnlessLooping) {
    World world;
    auto& system = world.CreateObject("FX").AddComponent<ParticleSystem>();
    system.burst = 16;
    system.lifetime = 1;
    system.speed = 2;
    system.startColor = {1, 0.5f, 0, 0.8f};
    system.color = {1, 1, 1, 0.5f};

    const auto start = sdl::ParticlesAt(system, 7, 0);
    ASSERT_EQ(start.size(), 16u);
    EXPECT_EQ(start[0].offset, Vec2(0, 0));
    // The start colour is multiplied by the system's colour: alpha 0.8 x 0.5 = 0.4, while the
    // white tint leaves red, green and blue alone.
    EXPECT_EQ(start[0].color, Color(1, 0.5f, 0, 0.4f));

    const auto mid = sdl::ParticlesAt(system, 7, 0.5f);
    ASSERT_FALSE(mid.empty());
    bool left = false, right = false, up = false, down = false;
    for (const auto& p : mid) {
        EXPECT_GT(p.offset.Length(), 0.1f);
        // Speed 2 for 0.5 seconds reaches 1 unit; the extra 0.01 absorbs rounding.
        EXPECT_LT(p.offset.Length(), 1.01f);  // at most speed x age
        EXPECT_LT(p.color.a, 0.4f);
        left |= p.offset.x < 0;
        right |= p.offset.x > 0;
        up |= p.offset.y > 0;
        down |= p.offset.y < 0;
    }
    EXPECT_TRUE(left && right && up && down) << "not spread in every direction";
    EXPECT_EQ(sdl::ParticlesAt(system, 7, 0.5f)[3].offset, mid[3].offset) << "the same age gave other particles";

    // The end is exclusive: at an age equal to the lifetime of 1 the burst is already gone.
    EXPECT_TRUE(sdl::ParticlesAt(system, 7, 1.0f).empty());
    system.loop = true;
    EXPECT_EQ(sdl::ParticlesAt(system, 7, 2.0f).size(), 16u) << "a looping system bursts again";
}

TEST(Particles, AreDrawnAroundTheirEmitterAndBurstAgainWhenShownAgain) {
    SceneFixture f;
    f.sprites->Add("Texture/FX/Particle", {1, 1, 1, 1});
    auto& system = f.world.CreateObject("FX").AddComponent<ParticleSystem>();
    system.Object().SetPosition({2, 0, 0});  // pixel (65, 80)
    system.burst = 20;
    system.speed = 1;
    system.startSize = 0.4f;
    system.lifetime = 0.5f;
    const Image first = f.Frame();
    EXPECT_GT(Count(first, 55, 70, 75, 90, IsLit), 0);
    // Particles travel at most 1 x 0.5 = 0.5 units, 5 pixels, and are 4 pixels in size, so nothing
    // from column 65 can reach column 50.
    EXPECT_EQ(Count(first, 0, 0, 50, 160, IsLit), 0);
    f.world.RunFrames(40);
    EXPECT_EQ(CountAll(f.renderer->Capture(), IsLit), 0) << "a burst outlived its lifetime";
    system.Object().SetActive(false);
    // This frame runs while the object is hidden; without it the two switches would cancel out
    // before any frame could notice them.
    f.Frame();
    system.Object().SetActive(true);
    EXPECT_GT(CountAll(f.Frame(), IsLit), 0) << "no new burst when shown again";
}

// A headless screenshot draws with a renderer made for that one picture: a burst
// caught mid-flight must look as it does in a window that drew every frame of it.
TEST(Particles, ARendererMadeMidBurstDrawsItAsTheWindowDoes) {
    // Builds the same burst in either fixture and returns its picture after 24 frames. For the
    // undrawn case the fixture's renderer is detached before the system exists, so it sees nothing
    // of the burst; a fresh renderer of the same size and sprites then draws the world once.
    const auto burstAfter = [](SceneFixture& f, bool drawEveryFrame) {
        f.sprites->Add("Texture/FX/Particle", {1, 1, 1, 1});
        if (!drawEveryFrame) f.world.SetRenderer(nullptr);
        auto& system = f.world.CreateObject("FX").AddComponent<ParticleSystem>();
        system.burst = 20;
        system.speed = 6;
        system.startSize = 0.6f;
        system.lifetime = 1;
        f.world.RunFrames(24);
        if (drawEveryFrame) return f.renderer->Capture();
        sdl::OffscreenRenderer fresh(SceneFixture::kWidth, SceneFixture::kHeight, {f.sprites});
        fresh.Render(f.world);
        return fresh.Capture();
    };
    SceneFixture watched, unwatched;
    const Image window = burstAfter(watched, true), shot = burstAfter(unwatched, false);
    // The emitter sits at the origin, pixel (45, 80). Light in this 10 x 10 block would mean
    // particles still at their starting point.
    EXPECT_EQ(Count(window, 40, 75, 50, 85, IsLit), 0) << "the burst has not left its spawn point";
    // Without this, two black pictures would pass the comparison below.
    EXPECT_GT(CountAll(window, IsLit), 0);
    EXPECT_TRUE(shot.rgba == window.rgba)
        << "the late renderer drew the burst at another age";
}
