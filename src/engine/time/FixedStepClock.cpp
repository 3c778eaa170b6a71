#include "engine/time/FixedStepClock.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

int FixedStepClock::StepsFor(double frameSeconds) {
    // Frame lengths arrive as floats: a frame of exactly one step must not fall short of it.
    constexpr double kTolerance = 1e-6;
    carried += std::max(frameSeconds, 0.0);
    int steps = 0;
    while (steps < kMaxStepsPerFrame && carried + kTolerance >= Time::kFixedStep) {
        carried -= Time::kFixedStep;
        ++steps;
    }
    carried = std::min(carried, kMaxCarriedSeconds);
    return steps;
}

}  // namespace engine
