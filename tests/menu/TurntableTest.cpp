// The turntable: the weighted draw, the paid spins of a day, the spin and the lamps.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/io/Random.h"
#include "menu/MenuHarness.h"
#include "menu/TurntableUI.h"

using menu::TurntableUI;
using menutest::MenuRun;

TEST(Turntable, DrawEdgesPickTheSlotsOfTheirIntervals) {
    struct Case {
        float r;
        int slot;
    };
    const Case cases[] = {
        {0.0f, 0}, {1.0f, 7}, {0.27f, 0}, {std::nextafter(0.27f, 1.0f), 1}, {0.59f, 2}, {0.61f, 3}, {0.5f, 2},
    };
    for (const Case c : cases) EXPECT_EQ(TurntableUI::SlotFor(c.r), c.slot) << "r = " << c.r;
}

TEST(Turntable, SeededDrawsFollowTheWeights) {
    engine::Random::Seed(2024);
    constexpr int kDraws = 200000;
    int counts[8] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[TurntableUI::SlotFor(engine::Random::Value())];
    // Three standard deviations at 27 % is about 0.3 %; a weight off by one point fails.
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_NEAR(double(counts[slot]) / kDraws, TurntableUI::kSlots[size_t(slot)].weight, 0.004) << "slot " << slot;
}

TEST(Turntable, TwoSpinsADayThenTheButtonIsDisabledAndTheTipMarkHidden) {
    MenuRun run;
    run.Press("Top_ButtonGroup/Button_TurnTable");
    EXPECT_EQ(run.State()["turntable"]["timeText"], "0/2");
    for (int spin = 1; spin <= 2; ++spin) {
        const int items = run.Global().addOutPointNum + run.Global().clearOutPointNum + run.Global().destroyPlaneNum;
        run.Press("Win_Turntable/Window/Button_ShareGetTime");
        const json turning = run.State()["turntable"];
        EXPECT_TRUE(turning["spinning"]);
        EXPECT_GT(run.Global().addOutPointNum + run.Global().clearOutPointNum + run.Global().destroyPlaneNum, items)
            << "the prize is granted before the wheel turns";
        EXPECT_FALSE(run.Part("Win_Turntable/Window/Button_ShareGetTime").ActiveSelf());
        EXPECT_FALSE(run.Part("Win_Turntable/Window/Button_Close").ActiveSelf());
        run.Do("wait 0.6");
        EXPECT_TRUE(run.State()["turntable"]["lightOn"]);
        run.Do("wait 3.1");
        const json rest = run.State()["turntable"];
        EXPECT_FALSE(rest["spinning"]);
        EXPECT_FALSE(rest["lightOn"]);
        EXPECT_FLOAT_EQ(rest["angle"].get<float>(), 3600 + 45 * rest["slot"].get<float>());
        EXPECT_EQ(rest["timeText"], std::to_string(spin) + "/2");
        const json windows = run.Windows();
        EXPECT_NE(std::find(windows.begin(), windows.end(), "PrizeMassage"), windows.end());
        const auto& slot = TurntableUI::kSlots[rest["slot"].get<size_t>()];
        EXPECT_EQ(run.Get<engine::UIImage>("PrizeMassage/Window/PriceImg").sprite,
                  std::string("Texture/Prize/") + slot.priceName);
        EXPECT_EQ(run.Get<engine::UIText>("PrizeMassage/Window/PriceNum").text, "x" + std::to_string(slot.priceNum));
        run.Press("PrizeMassage/Window/Button_OK");
        EXPECT_EQ(run.State()["turntable"]["angle"], 0) << "closing the prize puts the wheel back";
    }
    EXPECT_EQ(run.Global().turnTableTime, 2);
    EXPECT_FALSE(run.State()["turntable"]["spinEnabled"]);
    EXPECT_FALSE(run.State()["tipMarks"]["turntable"]);
    run.Do("press Win_Turntable/Window/Button_ShareGetTime\nlog");  // refused: logged, no spin
    EXPECT_EQ(run.Global().turnTableTime, 2);
}

// The turn waits 0.5 s, then follows the exponential ease-in-out: in its first half
// the angle doubles every 3 s / 20 (a quadratic or sine ease would not), in its second
// the distance left halves at the same rate, and it ends on 3600 + 45 x slot.
TEST(Turntable, TheSpinWaitsHalfASecondThenEasesExponentiallyInAndOut) {
    MenuRun run;
    run.Press("Top_ButtonGroup/Button_TurnTable");
    run.Press("Win_Turntable/Window/Button_ShareGetTime");
    const float end = 3600 + 45 * float(run.Get<TurntableUI>("Win_Turntable").LastSlot());
    std::vector<float> angles;  // one a frame, 1/60 s apart
    for (int frame = 0; frame < 4 * 60; ++frame) {
        run.Do("frames 1");
        angles.push_back(run.Part("Win_Turntable/Window/Circle").LocalEuler().z);
    }
    for (int frame = 0; frame < 28; ++frame) EXPECT_EQ(angles[size_t(frame)], 0) << "frame " << frame << " is in the delay";
    const double perTenth = std::pow(2.0, 20 * 0.1 / 3);  // growth over 6 frames
    int checked = 0;
    for (size_t k = 0; k + 6 < angles.size(); ++k) {
        const float a = angles[k], b = angles[k + 6];
        if (a > 0 && b < end / 2) {
            EXPECT_NEAR(b / a, perTenth, 1e-3) << "frame " << k;
            ++checked;
        } else if (a > end / 2 && b < end) {
            EXPECT_NEAR((end - a) / (end - b), perTenth, 2e-2) << "frame " << k;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_FLOAT_EQ(angles.back(), end);
}

TEST(Turntable, TheLampChaseShiftsTheColoursOneLampAStepAndClosingRestoresThem) {
    MenuRun run;
    run.Press("Top_ButtonGroup/Button_TurnTable");
    auto& table = run.Get<TurntableUI>("Win_Turntable");
    const size_t n = table.ballList.size();
    ASSERT_GE(n, 8u);
    auto lamp = [&](size_t i) { return table.ballList[i].Get()->GetComponent<engine::UIImage>()->color; };
    auto same = [](engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    // The pattern must show a shift: neighbouring lamps differ somewhere.
    ASSERT_FALSE(same(table.colorList[0], table.colorList[1]));

    run.Press("Win_Turntable/Window/Button_ShareGetTime");
    for (size_t i = 0; i < n; ++i) EXPECT_TRUE(same(lamp(i), table.colorList[i])) << "first step: own colours";
    run.Do("frames 8");  // past the first 0.1 s wait, before the second
    for (size_t i = 0; i < n; ++i) EXPECT_TRUE(same(lamp(i), table.colorList[(i + 1) % n])) << "second step, lamp " << i;
    run.Do("wait 4");
    table.ResetTurntable();
    for (size_t i = 0; i < n; ++i) EXPECT_TRUE(same(lamp(i), table.colorList[i]));
}

// No time service answers here: the spin's own time request fails and its warning
// opens over the whole screen while the wheel turns.
TEST(Turntable, APrizeWonWhileTheTimeRequestFailsShowsOverTheWarning) {
    MenuRun run;
    // Whether a tap at the button's centre reaches it (or its label), not a window over it.
    const auto onTop = [&](const std::string& path) {
        engine::SceneObject* button = run.World().Find(path);
        if (!button) return false;
        const engine::Rect r = button->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Graphic* hit = engine::ui::HitTest(run.World(), {r.x + r.width / 2, r.y + r.height / 2});
        return hit && hit->Object().Path().starts_with(path);
    };
    run.Do("until window Warning_Massage\npress Canvas/Warning_Massage/Window/Button_Close\nframes 1");  // the menu's own
    run.Press("Top_ButtonGroup/Button_TurnTable");
    run.Press("Win_Turntable/Window/Button_ShareGetTime");
    run.Do("until window Warning_Massage");
    ASSERT_TRUE(onTop("Canvas/Warning_Massage/Window/Button_Close"));
    run.Do("wait 4");
    ASSERT_TRUE(run.Part("PrizeMassage").ActiveSelf());
    EXPECT_TRUE(onTop("Canvas/MainUI/PrizeMassage/Window/Button_OK")) << "the prize is not hidden under the warning";

    run.Press("PrizeMassage/Window/Button_OK");
    EXPECT_TRUE(onTop("Canvas/MainUI/Warning_Massage/Window/Button_Close"))
        << "the warning shows again once the prize is taken, over the turntable";
}
