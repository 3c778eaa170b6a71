/*
 * Runs frames until one reports that the window was asked to close, sleeping off whatever time
 * each leaves of its target.
 */
#include "engine/sdl/WindowLoop.h"

#include <SDL.h>

namespace engine::sdl {
namespace {
// Vsync usually paces already; the delay covers lower targets and missing vsync.
void WaitForFrameEnd(uint64_t frameStart, int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    const double left = 1.0 / targetFrameRate - spent;
    // At 60 frames a second, 10 ms spent leaves 6.67 ms, cut to a 6 ms delay; a millisecond or
    // less is not slept.
    if (left > 0.001) SDL_Delay(Uint32(left * 1000));
}
}  // namespace

void RunWindowLoop(World& world, Window& window, const std::function<void()>& afterStep) {
    WindowFrames frames(world, window, afterStep);
    for (;;) {
        const uint64_t start = SDL_GetPerformanceCounter();
        if (!frames.RunFrame()) break;
        WaitForFrameEnd(start, world.GetTime().targetFrameRate);
    }
}

}  // namespace engine::sdl
