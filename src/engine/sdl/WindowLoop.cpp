#include "engine/sdl/WindowLoop.h"

#include <algorithm>

namespace engine::sdl {
namespace {
double Seconds(uint64_t from, uint64_t to) { return double(to - from) / double(SDL_GetPerformanceFrequency()); }
}  // namespace

void RunWindowLoop(World& world, Window& window, const std::function<void()>& afterStep) {
    window.Attach(world);
    float frameSeconds = float(Time::kFixedStep);
    while (true) {
        const uint64_t start = SDL_GetPerformanceCounter();
        window.PumpEvents(world);
        if (window.QuitRequested()) break;
        world.Step(frameSeconds);
        if (afterStep) afterStep();
        // Vsync usually paces already; the delay covers lower targets and missing vsync.
        const int target = world.GetTime().targetFrameRate;
        if (target > 0) {
            const double left = 1.0 / target - Seconds(start, SDL_GetPerformanceCounter());
            if (left > 0.001) SDL_Delay(Uint32(left * 1000));
        }
        frameSeconds = std::min(float(Seconds(start, SDL_GetPerformanceCounter())), kMaxFrameSeconds);
    }
}

}  // namespace engine::sdl
