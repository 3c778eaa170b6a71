#pragma once

namespace engine {

// Physics advances in whole steps of Time::kFixedStep whatever the frame length, so a
// plate falls the same at 30, 60 or 144 frames per second. Each frame's scaled time is
// added up; as many whole steps as it holds are taken, at most kMaxStepsPerFrame, and
// the rest carries over to the next frame. A backlog beyond kMaxCarriedSeconds (a long
// stall) is dropped: the game slows down rather than racing to catch up.
class FixedStepClock {
public:
    static constexpr int kMaxStepsPerFrame = 4;
    static constexpr double kMaxCarriedSeconds = 0.25;

    // Adds a frame of the given scaled length; returns the steps to take in it.
    int StepsFor(double frameSeconds);
    double Carried() const { return carried; }

private:
    double carried = 0;
};

}  // namespace engine
