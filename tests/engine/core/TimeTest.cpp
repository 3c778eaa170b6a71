/*
 * Checks what advances with the world's clock: coroutines, tweens and animator states. The timed
 * tests build a World, start something in it, call Step or RunFrames, and compare frame counts.
 * These counts rest on a frame of 1/60 s, so 0.5 s is 30 frames and 0.15 s is 9. Results come back
 * through component fields or variables captured by callbacks, read between frames.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Animator.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
struct Sequencer : Component {
    uint64_t resumedAt = 0;
    int stage = 0;
    // The stage goes 0, 1, 2, one step per resumption, so a test can tell where the coroutine
    // stands. Members are touched after each wait, so the coroutine must not resume once its
    // component is gone.
    Task HalfSecond() {
        co_await Wait(0.5);
        resumedAt = GetWorld().GetTime().frameCount;
        stage = 1;
        co_await NextFrame();
        stage = 2;
    }
};

struct Listener : Component {
    std::vector<std::string> heard;
    bool OnMessage(std::string_view m, const std::string&) override {
        heard.emplace_back(m);
        return true;
    }
};
}  // namespace

TEST(TimedSequence, WaitOfHalfASecondEndsAfterThirtyFrames) {
    World world;
    auto& s = world.CreateObject("S").AddComponent<Sequencer>();
    world.Step();
    // Taken after one Step, so the 30 frames are measured from a running world and not from frame
    // zero.
    const uint64_t started = world.GetTime().frameCount;
    s.StartCoroutine(s.HalfSecond());
    world.RunFrames(29);
    EXPECT_EQ(s.stage, 0);
    world.Step();
    EXPECT_EQ(s.stage, 1);
    EXPECT_EQ(s.resumedAt, started + 30);
    world.Step();
    EXPECT_EQ(s.stage, 2);
    EXPECT_EQ(world.CoroutineCount(), 0u);
}

TEST(TimedSequence, EndsWithItsObject) {
    World world;
    auto& o = world.CreateObject("S");
    auto& s = o.AddComponent<Sequencer>();
    s.StartCoroutine(s.HalfSecond());
    world.Step();
    o.Destroy();
    // 40 frames go past the 30 that the wait needs, so a coroutine that outlived its object would
    // have resumed by now.
    world.RunFrames(40);
    EXPECT_EQ(world.CoroutineCount(), 0u);
}

TEST(Tween, LandsExactlyOnItsTargetInItsLastFrameThenCallsBack) {
    World world;
    auto& o = world.CreateObject("T");
    o.SetPosition({0.1f, 0.2f, 0});
    int calls = 0;
    uint64_t calledAt = 0;
    // Interpolating between such fractions can miss the target by a rounding error, so the exact
    // comparisons demand the target itself in the last frame.
    const Vec3 target{1.2345678f, -3.3f, 0.7f};
    world.GetTweens().MoveTo(o, target, {.duration = 0.15f, .onComplete = [&] {
                                             ++calls;
                                             calledAt = world.GetTime().frameCount;
                                             EXPECT_EQ(o.Position(), target);
                                         }});
    const uint64_t created = world.GetTime().frameCount;
    world.RunFrames(8);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(o.Position(), target);
    world.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledAt, created + 9);
    EXPECT_EQ(o.Position(), target);
    world.RunFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST(Tween, EndsSilentlyWithItsTargetEvenWhenACallbackDestroysIt) {
    World world;
    auto& o = world.CreateObject("T");
    auto& other = world.CreateObject("U");
    int calls = 0;
    world.GetTweens().MoveTo(o, {1, 0, 0}, {.duration = 0.1f, .onComplete = [&] { ++calls; }});
    // This tween ends after 3 frames and the first after 6, so the first loses its target halfway,
    // from inside another tween's callback.
    world.GetTweens().MoveTo(other, {1, 0, 0}, {.duration = 0.05f, .onComplete = [&] { o.Destroy(); }});
    world.RunFrames(20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(world.GetTweens().Count(), 0u);
}

TEST(Tween, PathAndFadeAndEasingsHitTheirEnds) {
    World world;
    auto& o = world.CreateObject("P");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    world.GetTweens().MovePath(o, {{1, 0, 0}, {1, 1, 0}, {0, 1, 2}}, {.duration = 0.7f, .ease = Ease::Linear});
    world.GetTweens().FadeTo(sprite, 0, {.duration = 1, .ease = Ease::InOutExpo});
    world.RunFrames(21);  // 0.35 s: half way along a path of length 3 (3 is the 3D last leg's length)
    // Makes 61 frames in all: the path needs 42 and the fade 60, so both have ended.
    world.RunFrames(40);
    EXPECT_EQ(o.Position(), Vec3(0, 1, 2));
    EXPECT_EQ(sprite.color.a, 0);
    // The usual exponential formula gives 1/2048 at 0, not 0, so the ends need exact handling.
    for (Ease e : {Ease::Default, Ease::Linear, Ease::InOutExpo, Ease::OutBack}) {
        EXPECT_EQ(Evaluate(e, 0), 0);
        EXPECT_EQ(Evaluate(e, 1), 1);
    }
}

TEST(AnimatorTest, FiresTimedEventsAsMessagesOnItsObject) {
    World world;
    auto& o = world.CreateObject("Screw");
    auto& listener = o.AddComponent<Listener>();
    auto& anim = o.AddComponent<Animator>();
    // The event sits on the state's last instant, frame 6, and must not be lost as the state ends.
    anim.AddState({"ScrewUp", 0.1f, {{0.1f, "MoveScrew"}}});
    anim.AddState({"ScrewDown", 0.1f, {{0.05f, "PlayMoveDownSound"}, {0.1f, "MoveOver"}}});
    world.Step();
    anim.Play("ScrewUp");
    world.RunFrames(5);
    EXPECT_TRUE(listener.heard.empty());
    world.Step();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"MoveScrew"}));
    anim.Play("ScrewDown");
    anim.speed = 10;  // the whole state passes in one frame, events in order
    // At speed 10 one frame covers about 0.167 s, past both event times. The second Step shows
    // that the events are not sent again.
    world.Step();
    world.Step();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"MoveScrew", "PlayMoveDownSound", "MoveOver"}));
    EXPECT_THROW(anim.Play("Nope"), std::runtime_error);
}

TEST(AnimatorTest, AStateAddedToASharedListIsThatAnimatorsAlone) {
    World world;
    auto shared = std::make_shared<const Animator::StateList>(
        Animator::StateList{std::make_shared<const AnimationState>(AnimationState{"ScrewUp", 0.1f})});
    auto& first = world.CreateObject("A").AddComponent<Animator>();
    auto& second = world.CreateObject("B").AddComponent<Animator>();
    first.ShareStates(shared);
    second.ShareStates(shared);
    // The list is shared and const, so adding a state must give this animator a list of its own.
    first.AddState({"Wobble", 0.2f});
    EXPECT_TRUE(first.HasState("ScrewUp"));
    EXPECT_TRUE(first.HasState("Wobble"));
    EXPECT_FALSE(second.HasState("Wobble"));
    EXPECT_EQ(shared->size(), 1u);
    second.Play("ScrewUp");
    EXPECT_EQ(second.CurrentState(), "ScrewUp");
}
