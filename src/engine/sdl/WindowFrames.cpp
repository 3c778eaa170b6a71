/*
 * Measures the time since the previous frame, then takes the window's events before stepping the
 * world, so the step sees fresh input and screen size.
 */
#include "engine/sdl/WindowFrames.h"

#include <SDL.h>

#include <algorithm>

namespace engine::sdl {

WindowFrames::WindowFrames(World& world_, Window& window_, std::function<void()> afterStep_)
    : world(world_), window(window_), afterStep(std::move(afterStep_)) {
    window.Attach(world);
}

float WindowFrames::FrameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds =
        previous ? double(now - previous) / double(SDL_GetPerformanceFrequency()) : Time::kFixedStep;
    // Kept uncapped: after a 2 s stall the world steps 0.25 s and the rest is dropped.
    previous = now;
    return std::min(float(seconds), kMaxFrameSeconds);
}

bool WindowFrames::RunFrame() {
    const float seconds = FrameSeconds();
    window.PumpEvents(world);
    world.Step(seconds);
    if (afterStep) afterStep();
    return !window.QuitRequested();
}

}  // namespace engine::sdl
