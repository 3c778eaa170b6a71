#pragma once
#include <cstdint>
#include <functional>

#include "engine/scene/World.h"
#include "engine/sdl/Window.h"

namespace engine::sdl {

// The longest frame the world is stepped by: after a stall the game slows down
// rather than jumping. Physics takes such a frame in a few fixed steps and carries
// the rest (FixedStepClock).
inline constexpr float kMaxFrameSeconds = 0.25f;

// One frame of the game in a window, the unit a platform drives: the desktop loop
// (RunWindowLoop) calls it until the window is asked to close, a browser page once
// per display refresh, a phone's render thread once per picture it draws.
class WindowFrames {
public:
    WindowFrames(World& world, Window& window, std::function<void()> afterStep = {});

    // The window's events, one world step of the time since the previous frame (one
    // fixed step at first, at most kMaxFrameSeconds), then afterStep (the audio mixer,
    // for one). False once the window has been asked to close.
    bool RunFrame();

private:
    float FrameSeconds();

    World& world;
    Window& window;
    std::function<void()> afterStep;
    uint64_t previous = 0;  // the performance counter at the previous frame; 0 before the first
};

}  // namespace engine::sdl
