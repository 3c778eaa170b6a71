#pragma once
#include <functional>

#include "engine/sdl/WindowFrames.h"

namespace engine::sdl {

// The desktop's frame loop: runs WindowFrames until the window is asked to close,
// each frame paced to the world's target frame rate.
void RunWindowLoop(World& world, Window& window, const std::function<void()>& afterStep = {});

}  // namespace engine::sdl
