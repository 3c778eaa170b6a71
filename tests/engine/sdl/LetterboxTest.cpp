#include <gtest/gtest.h>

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
