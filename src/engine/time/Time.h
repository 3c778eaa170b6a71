#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Headless runs step exactly 1/60 s per frame; a window run feeds
// the measured frame time, clamped, through the same fields. Physics always steps
// kFixedStep at a time, as many steps as the frames' time holds.
struct Time {
    static constexpr double kFixedStep = 1.0 / 60.0;

    double time = 0;            // scaled seconds since the world started
    double unscaledTime = 0;
    float deltaTime = 0;        // scaled seconds of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    uint64_t physicsSteps = 0;  // fixed steps taken since the world started
    int targetFrameRate = 60;
};

}  // namespace engine
