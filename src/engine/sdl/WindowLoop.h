#pragma once
#include <functional>

#include "engine/scene/World.h"
#include "engine/sdl/Window.h"

namespace engine::sdl {

// The longest frame the world is stepped by: after a stall the game slows down
// rather than jumping. Physics takes such a frame in a few fixed steps and carries
// the rest (FixedStepClock).
inline constexpr float kMaxFrameSeconds = 0.25f;

// Runs frames until the window is asked to close: its events, one world step with
// the measured length of the previous frame (at most kMaxFrameSeconds), then
// afterStep (the audio mixer, for one), paced to the world's target frame rate.
void RunWindowLoop(World& world, Window& window, const std::function<void()>& afterStep = {});

}  // namespace engine::sdl
