// The small self-running components: timed destroy or hide, the chaser light,
// fireworks, the spinner, the frame-rate display and the window closer.
#include <gtest/gtest.h>

#include "board/PlayHarness.h"
#include "content/scene/GameContent.h"
#include "effects/CloseWin.h"
#include "effects/DestroyOrHide.h"
#include "effects/FireWorkTrigger.h"
#include "effects/FpsShow.h"
#include "effects/FpsToggle.h"
#include "effects/LightBallCtrl.h"
#include "effects/Rotate.h"
#include "engine/io/PersistentData.h"
#include "engine/io/Preferences.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace {
// Keeps the object's name as a copy, so the record can still be read once the object itself is
// destroyed.
struct Handled {
    std::vector<std::pair<std::string, effects::DealType>> calls;
    void Note(engine::SceneObject& o, effects::DealType type) { calls.push_back({o.Name(), type}); }
};

// The type is set before a frame has run, so the component's first update already sees it. The
// time is left at its default.
effects::DestroyOrHide& Timer(engine::World& world, effects::DealType type) {
    auto& timer = world.CreateObject("Timed").AddComponent<effects::DestroyOrHide>();
    timer.mType = type;
    return timer;
}

bool Lit(const engine::SceneObject& o, int child) { return o.Child(child)->ActiveSelf(); }
}  // namespace

TEST(DestroyOrHide, DestroysAfterHalfItsTimeAndTellsItsSubscribers) {
    engine::World world;
    auto& timer = Timer(world, effects::DealType::destroy);
    // The subscription is given a weak pointer, so this shared one must stay in scope to keep the
    // subscriber alive.
    auto handled = std::make_shared<Handled>();
    timer.DesOrHide.Subscribe(std::weak_ptr<Handled>(handled), &Handled::Note);
    // At 60 frames a second and double speed, 29 frames count as 0.97 s, just short of the 1 s
    // wait, and the two more below make 1.03 s.
    world.RunFrames(29);
    EXPECT_NE(world.Find("Timed"), nullptr) << "the timer runs at twice the frame time: about 30 frames for 1 s";
    world.RunFrames(2);
    EXPECT_EQ(world.Find("Timed"), nullptr);
    EXPECT_EQ(handled->calls, (std::vector<std::pair<std::string, effects::DealType>>{{"Timed", effects::DealType::destroy}}));
}

// Follows one hide timer through hiding, being shown again and a reset, then tries the reset on a
// destroy timer.
TEST(DestroyOrHide, AHiddenObjectShownAgainWaitsItsWholeTimeAndResetRestartsIt) {
    engine::World world;
    auto& timer = Timer(world, effects::DealType::hide);
    engine::SceneObject& o = timer.Object();
    world.RunFrames(31);
    ASSERT_FALSE(o.ActiveSelf());
    world.RunFrames(40);  // a hidden timer does not run
    o.SetActive(true);
    // These 20 frames and the 29 after the reset make 49, well past the 30 of a whole wait, so the
    // object can still be visible only if the reset put the count back to zero.
    world.RunFrames(20);
    timer.ResetTime();
    world.RunFrames(29);
    EXPECT_TRUE(o.ActiveSelf()) << "the reset started the wait again";
    world.RunFrames(2);
    EXPECT_FALSE(o.ActiveSelf());

    auto& doomed = Timer(world, effects::DealType::destroy);
    // The 20 frames before the reset and the 11 after it make 31, enough to end the wait. Had the
    // reset counted, 19 frames would still be left.
    world.RunFrames(20);
    doomed.ResetTime();
    world.RunFrames(11);
    EXPECT_EQ(world.Find("Timed"), &o) << "reset does nothing for destroy: the second timer is gone";
}

TEST(LightBallCtrl, TwoChildrenTakeTurnsEveryFifthOfASecond) {
    engine::World world;
    engine::SceneObject& lights = world.CreateObject("Lights");
    world.CreateObject("0", &lights);
    world.CreateObject("1", &lights).SetActive(false);
    lights.AddComponent<effects::LightBallCtrl>();
    // The first frames let the component start with child 0 lit. From there each 0.2 s run spans
    // one turn, so the lit child goes 1, 0, 1.
    world.RunFrames(2);
    ASSERT_TRUE(Lit(lights, 0));
    const std::pair<bool, bool> expected[] = {{false, true}, {true, false}, {false, true}};
    for (auto [zero, one] : expected) {
        world.RunSeconds(0.2);
        EXPECT_EQ(Lit(lights, 0), zero);
        EXPECT_EQ(Lit(lights, 1), one);
    }
}

TEST(FpsShow, ShowsTheWholeFramesASecondWithTheFractionDropped) {
    engine::World world;
    engine::SceneObject& display = world.CreateObject("Fps");
    auto& text = world.CreateObject("FPS", &display).AddComponent<engine::UIText>();
    display.AddComponent<effects::FpsShow>();
    world.RunFrames(3);
    // Both values are right: a float frame time of 1/60 s can turn back into slightly less than
    // 60, and dropping the fraction then leaves 59.
    EXPECT_TRUE(text.text == "FPS:60" || text.text == "FPS:59") << text.text;
    // One frame of this length is 45.5 frames a second, which rounding would show as 46. An
    // average with the faster frames before it would come out higher still.
    world.Step(1.0f / 45.5f);
    EXPECT_EQ(text.text, "FPS:45");
}

TEST(Rotate, TurnsAHundredDegreesASecondAboutTheVerticalAxisOnly) {
    engine::World world;
    engine::SceneObject& spinner = world.CreateObject("Spinner");
    spinner.SetLocalEuler({10, 20, 30});
    spinner.AddComponent<effects::Rotate>();
    // Sixty frames are one second, so y goes from 20 to 120 degrees. It is compared with a
    // tolerance because the angle is summed up in many small float steps.
    world.RunFrames(60);
    const engine::Vec3 e = spinner.LocalEuler();
    EXPECT_FLOAT_EQ(e.x, 10);
    EXPECT_NEAR(e.y, 120, 0.01);
    EXPECT_FLOAT_EQ(e.z, 30);
}

TEST(CloseWin, RemovesTheWholeWindow) {
    engine::World world;
    engine::SceneObject& window = world.CreateObject("Win");
    world.CreateObject("Text", &world.CreateObject("Window", &window));
    window.AddComponent<effects::CloseWin>().CloseWindow();
    world.Step();
    // A count of zero covers the window, its inner Window and the Text below that, so the children
    // must go with their parent.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(FireWorkTrigger, AnAnimationEventSetsOffFireworksThatClearUpAfterwards) {
    engine::World world;
    content::RegisterEffectTemplates(world);
    engine::SceneObject& at = world.CreateObject("Spot");
    at.SetPosition({1, 2, 0});
    engine::SceneObject& window = world.CreateObject("Window");
    window.AddComponent<effects::FireWorkTrigger>().fireWorkPos = at.Ref();
    // The message is sent by name, the way an animation event calls its target.
    window.SendMessage("CreateFireWork");
    world.Step();
    const auto* burst = world.FindComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->Object().Position().x, 1);
    EXPECT_FLOAT_EQ(burst->Object().Position().y, 2);
    // The fireworks' object is gone after this run, so burst must not be used below it.
    world.RunSeconds(1.5);
    EXPECT_EQ(world.FindComponent<engine::ParticleSystem>(), nullptr) << "no stray particles linger";
}

// The folder outlives both rounds while the world is new in each, so the choice travels through
// the saved preference. Round one starts hidden with no build, and the key shows and builds the
// display. Round two starts shown and built, and the key hides it without a second build.
TEST(FpsToggle, TheKeyFlipsTheDisplayAndTheChoiceIsRemembered) {
    TempFolder folder;
    engine::PersistentData::Set(folder.path.string());
    for (bool shownAtStart : {false, true}) {
        engine::World world;
        engine::SceneObject& display = world.CreateObject("FpsShow");
        auto& toggle = world.CreateObject("Toggle").AddComponent<effects::FpsToggle>();
        toggle.display = display.Ref();
        int builds = 0;
        toggle.buildDisplay = [&builds](engine::SceneObject&) { ++builds; };
        world.Step();
        EXPECT_EQ(display.ActiveSelf(), shownAtStart);
        EXPECT_EQ(builds, shownAtStart ? 1 : 0) << "the display is built when first shown";
        world.GetInput().QueueFpsKey();
        world.Step();
        EXPECT_EQ(display.ActiveSelf(), !shownAtStart);
        EXPECT_EQ(builds, 1);
    }
    // The second round ended hidden, so 0 is stored. The default of -1 tells that apart from
    // nothing having been saved.
    EXPECT_EQ(engine::Preferences::GetInt("ShowFps", -1), 0);
}
