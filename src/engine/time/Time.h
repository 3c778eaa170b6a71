#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Headless runs step exactly 1/60 s per frame; a window run feeds
// the measured frame time, clamped, through the same fields.
struct Time {
    static constexpr double kFixedStep = 1.0 / 60.0;

    double time = 0;            // scaled seconds since the world started
    double unscaledTime = 0;
    float deltaTime = 0;        // scaled seconds of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
};

}  // namespace engine
