#include <gtest/gtest.h>

#include <array>

#include "engine/sdl/Window.h"

using engine::sdl::Letterbox;
using engine::sdl::Viewport;

TEST(Letterbox, KeepsNineBySixteenCentredInAnyWindow) {
    struct Case {
        int width, height;
        Viewport expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exact portrait
        {1280, 800, {415, 0, 450, 800}},   // landscape: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // taller than 9:16: bars above and below
        {1081, 1920, {0, 0, 1080, 1920}},  // one spare column: rounded, not stretched
        {0, 960, {0, 0, 0, 0}},            // minimised
    };
    for (const Case& c : cases) EXPECT_EQ(Letterbox(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

// The window fits the screen it opens on: a 1366 x 768 laptop used to get a
// 960-pixel window placed above the top edge.
TEST(PortraitPlacement, AtMostNinetyPercentOfTheUsableHeightCentred) {
    struct Case {
        SDL_Rect usable;
        SDL_Rect expected;
    };
    const Case cases[] = {
        {{0, 0, 1366, 740}, {495, 37, 375, 666}},         // laptop with a 28-pixel panel
        {{0, 0, 1920, 1080}, {690, 60, 540, 960}},        // capped at the game's own 960
        {{1920, 24, 2560, 1416}, {2930, 252, 540, 960}},  // second display, panel on top
    };
    for (const Case& c : cases) {
        const SDL_Rect got = engine::sdl::PortraitPlacement(c.usable);
        EXPECT_EQ((std::array{got.x, got.y, got.w, got.h}),
                  (std::array{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
            << c.usable.w << " x " << c.usable.h;
    }
}
