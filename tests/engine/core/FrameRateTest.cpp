#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
const std::vector<Vec2> kBar{{-1, -0.25f}, {1, -0.25f}, {1, 0.25f}, {-1, 0.25f}};

// A plate with no screw falls; one on a single screw swings about it.
struct Board {
    World world;
    SceneObject& falling = Plate({0, 0, 0});
    SceneObject& swinging = Plate({5, 0, 0});

    Board() {
        auto& screw = world.CreateObject("Screw");
        screw.SetPosition({4.2f, 0, 0});
        screw.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
        screw.AddComponent<HingeJoint2D>().SetConnectedBody(swinging.GetComponent<Rigidbody2D>()->WeakSelf<Rigidbody2D>());
    }
    SceneObject& Plate(Vec3 at) {
        auto& o = world.CreateObject("Plane");
        o.SetPosition(at);
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<PolygonCollider2D>().points = kBar;
        return o;
    }
};

struct FrameRun {
    std::string name;
    std::vector<float> frames;  // frame lengths in seconds, one second in all
};

std::vector<float> Frames(int count, float seconds) { return std::vector<float>(size_t(count), seconds); }

std::vector<float> Stutter() {
    auto frames = Frames(5, 0.1f);  // five long frames, more steps than one frame may take
    const auto rest = Frames(30, 1.0f / 60);
    frames.insert(frames.end(), rest.begin(), rest.end());
    return frames;
}

class FrameRateTest : public ::testing::TestWithParam<FrameRun> {};
}  // namespace

TEST_P(FrameRateTest, PlatesFallAndSwingAlikeAfterOneSecond) {
    Board reference;  // scripted play: one fixed frame after another
    reference.world.RunFrames(60);
    Board board;
    for (float seconds : GetParam().frames) board.world.Step(seconds);

    EXPECT_EQ(board.world.GetTime().physicsSteps, 60u);
    EXPECT_LT(reference.falling.Position().y, -4.5f) << "the reference plate fell about g/2";
    EXPECT_NEAR(board.falling.Position().y, reference.falling.Position().y, 1e-3);
    EXPECT_NEAR(board.swinging.Position().x, reference.swinging.Position().x, 1e-3);
    EXPECT_NEAR(board.swinging.Position().y, reference.swinging.Position().y, 1e-3);
    EXPECT_NEAR(board.swinging.Rotation(), reference.swinging.Rotation(), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest,
                         ::testing::Values(FrameRun{"fps30", Frames(30, 1.0f / 30)},
                                           FrameRun{"fps60", Frames(60, 1.0f / 60)},
                                           FrameRun{"fps120", Frames(120, 1.0f / 120)},
                                           FrameRun{"fps144", Frames(144, 1.0f / 144)},
                                           FrameRun{"stutter", Stutter()}),
                         [](const auto& run) { return run.param.name; });

TEST(FixedStepClock, TakesAFewStepsPerFrameCarriesTheRestAndDropsALongStall) {
    FixedStepClock clock;
    const double step = Time::kFixedStep;
    struct Row {
        double frame;
        int steps;
    };
    // frame length      steps taken
    const Row rows[] = {
        {step / 2, 0},   // half a step carried
        {step / 2, 1},   // completes it
        {step * 6, 4},   // at most four, two carried
        {step, 3},       // one plus the two carried
        {-step, 0},      // a clock going back adds nothing
        {10.0, 4},       // a stall: four now, a quarter of a second carried, the rest dropped
        {0, 4}, {0, 4}, {0, 4}, {0, 3}, {0, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(clock.StepsFor(row.frame), row.steps) << "frame of " << row.frame << " s";
}
