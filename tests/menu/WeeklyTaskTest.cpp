// The weekly task window: rows, the three-segment bar, the chests and the countdown.
#include "menu/MenuHarness.h"
#include "engine/scene/Animator.h"
#include "menu/WeeklyTaskUI.h"

using menutest::MenuRun;

namespace {
// Paths are relative to the window, so "Progress/Progress-1" reads the slider at
// Win_WeeklyTasks/Window/Progress/Progress-1.
float Slider(MenuRun& run, const std::string& path) { return run.Get<engine::UISlider>("Win_WeeklyTasks/Window/" + path).value; }
// This reads the part's own active flag, not that of its parents: a light can count as shown here
// while something above it is hidden.
bool Shown(MenuRun& run, const std::string& path) { return run.Part("Win_WeeklyTasks/Window/" + path).ActiveSelf(); }
// A chest counts as ready when its two lights are on and its Close button can be pressed. A false
// result means that at least one of the three is missing, not that all of them are off.
bool Ready(MenuRun& run, int chest) {
    const std::string c = "Award-" + std::to_string(chest);
    return Shown(run, c + "/ReadyLight") && Shown(run, c + "/Close/LightFX") &&
           run.Get<engine::UIButton>("Win_WeeklyTasks/Window/" + c + "/Close").interactable;
}
}  // namespace

TEST(WeeklyTasks, PointsFillTheBarSegmentsAndReadyTheReachedChests) {
    struct Case {
        int points;
        float seg1, seg2, seg3;
        int markers;  // Point-0 .. Point-(markers-1) shown
        bool ready1, ready2, ready3;
    };
    // points  seg1  seg2  seg3  markers  ready chests
    const Case cases[] = {
        {0, 0, 0, 0, 1, false, false, false},       {30, 1, 0, 0, 2, true, false, false},
        {45, 1, 0.5f, 0, 2, true, false, false},    {60, 1, 1, 0, 3, true, true, false},
        {80, 1, 1, 0.5f, 3, true, true, false},     {100, 1, 1, 1, 4, true, true, true},
    };
    // The expected fills follow chest thresholds at 30, 60 and 100 points, so the last segment is
    // longer than the others: 45 gives (45 - 30) / 30 = 0.5 in the second, 80 gives (80 - 60) / 40
    // = 0.5 in the third.
    for (const Case c : cases) {
        MenuRun run([&](auto& g) { g.taskEarnNum = c.points; });
        run.Press("Top_ButtonGroup/Button_WeeklyTasks");
        SCOPED_TRACE(std::to_string(c.points) + " points");
        EXPECT_FLOAT_EQ(Slider(run, "Progress/Progress-1"), c.seg1);
        EXPECT_FLOAT_EQ(Slider(run, "Progress/Progress-2"), c.seg2);
        EXPECT_FLOAT_EQ(Slider(run, "Progress/Progress-3"), c.seg3);
        // The markers fill from the left without gaps: with 45 points, markers is 2, so Point-0
        // and Point-1 show while Point-2 and Point-3 stay hidden.
        for (int m = 0; m < 4; ++m) EXPECT_EQ(Shown(run, "ProgressPoint/Point-" + std::to_string(m)), m < c.markers) << m;
        EXPECT_EQ(Ready(run, 1), c.ready1);
        EXPECT_EQ(Ready(run, 2), c.ready2);
        EXPECT_EQ(Ready(run, 3), c.ready3);
        // In this table the first chest is ready whenever a later one is, and none is collected
        // yet, so ready1 also answers whether anything waits to be opened.
        EXPECT_EQ(run.State()["tipMarks"]["weeklyTasks"], c.ready1);
    }
}

TEST(WeeklyTasks, CollectedChestsShowOpenAndAreNotReady) {
    MenuRun run([](auto& g) {
        g.taskEarnNum = 100;
        g.taskAward1 = g.taskAward2 = g.taskAward3 = 1;
    });
    run.Press("Top_ButtonGroup/Button_WeeklyTasks");
    for (int chest = 1; chest <= 3; ++chest) {
        const std::string c = "Award-" + std::to_string(chest);
        EXPECT_TRUE(Shown(run, c + "/Open"));
        EXPECT_FALSE(Shown(run, c + "/Close"));
        // At 100 points each chest has been reached, so what keeps it from being ready here is the
        // collected flag alone. The marker below it still shows, as it follows the points.
        EXPECT_FALSE(Ready(run, chest));
        EXPECT_TRUE(Shown(run, "ProgressPoint/Point-" + std::to_string(chest)));
    }
}

TEST(WeeklyTasks, TaskRowsShowProgressAndTheCountdownItsText) {
    MenuRun run([](auto& g) {
        g.taskDatas[2].taskNum = 3;
        g.mondayTimeCount = "4d 5h";
    });
    run.Press("Top_ButtonGroup/Button_WeeklyTasks");
    // The expected 0.5 and "3/6" rest on this maximum, so a changed task table stops the test here
    // instead of failing on the slider.
    ASSERT_EQ(run.Global().taskDatas[2].taskMaxNum, 6);
    EXPECT_FLOAT_EQ(Slider(run, "Task-Content/Task-2/Progress/Slider"), 0.5f);
    EXPECT_EQ(run.Get<engine::UIText>("Win_WeeklyTasks/Window/Task-Content/Task-2/Progress/Num").text, "3/6");
    EXPECT_EQ(run.Get<engine::UIText>("Win_WeeklyTasks/Window/DeadLine/DaysText").text, "4d 5h");
}

TEST(WeeklyTasks, OpeningTheLastChestGrantsOneOfEachAndShowsThePrizeLater) {
    MenuRun run([](auto& g) { g.taskEarnNum = 100; });
    run.Press("Top_ButtonGroup/Button_WeeklyTasks");
    run.Press("Win_WeeklyTasks/Window/Award-3/Close");
    EXPECT_EQ(run.Global().addOutPointNum, 1);
    EXPECT_EQ(run.Global().clearOutPointNum, 1);
    EXPECT_EQ(run.Global().destroyPlaneNum, 1);
    EXPECT_EQ(run.Global().taskAward3, 1);
    EXPECT_EQ(run.Get<engine::Animator>("Win_WeeklyTasks/Window/Award-3").CurrentState(), "TaskAwardAni");
    // The two waits bracket the delay of the prize message: still hidden after 0.7 s, shown after
    // 0.15 s more, 0.85 s in all.
    run.Do("wait 0.7");
    EXPECT_FALSE(run.Part("PrizeMassage").ActiveSelf());
    run.Do("wait 0.15");
    EXPECT_TRUE(run.Part("PrizeMassage").ActiveSelf());
    // Three different items were granted, yet the message shows one shared picture and "x1".
    EXPECT_EQ(run.Get<engine::UIImage>("PrizeMassage/Window/PriceImg").sprite, "Texture/Prize/MixAll");
    EXPECT_EQ(run.Get<engine::UIText>("PrizeMassage/Window/PriceNum").text, "x1");
}

TEST(WeeklyTasks, AChestOpensAtOnceAndPaysOnceHoweverOftenItIsPressed) {
    MenuRun run([](auto& g) { g.taskEarnNum = 30; });
    run.Press("Top_ButtonGroup/Button_WeeklyTasks");
    run.Press("Win_WeeklyTasks/Window/Award-1/Close");
    EXPECT_TRUE(Shown(run, "Award-1/Open"));
    EXPECT_FALSE(Shown(run, "Award-1/Close"));
    EXPECT_FALSE(Shown(run, "Award-1/ReadyLight"));
    run.Press("Win_WeeklyTasks/Window/Award-1/Close");  // a quick second press
    // The wait outlasts the delay of the prize message, so its OK button is there to press.
    run.Do("wait 1");
    run.Press("PrizeMassage/Window/Button_OK");
    run.Press("Win_WeeklyTasks/Window/Award-1/Close");  // and one after the prize message
    EXPECT_EQ(run.Global().destroyPlaneNum, 1);
    // With 30 points just the first chest is in reach, and it is now collected, so the tip mark
    // has nothing left to announce.
    EXPECT_FALSE(run.State()["tipMarks"]["weeklyTasks"]);
}
