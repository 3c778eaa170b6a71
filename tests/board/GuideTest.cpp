// The guided first level, and a whole play of it to the win.
#include <gtest/gtest.h>

#include "PlayHarness.h"
#include "board/GameCtrl.h"
#include "engine/scene/World.h"

namespace {
std::string LevelOne() { return std::string(SCREW_TEST_DIR) + "/../data/levels/1.json"; }

// Taps a free screw whose colour has a box with room, else any free screw.
bool TapSensibly(BoardRun& run) {
    json state = run.State();
    std::vector<std::string> open;
    for (auto& b : state["boxes"])
        if (b["claimed"].get<int>() < 3) open.push_back(b["color"]);
    for (bool matchOnly : {true, false})
        for (auto& s : state["screws"])
            if (s["free"].get<bool>() &&
                (!matchOnly || std::find(open.begin(), open.end(), s["color"].get<std::string>()) != open.end())) {
                run.Do("tap " + std::to_string(s["id"].get<int>()) + "\nsettle");
                return true;
            }
    return false;
}
}  // namespace

TEST(Guide, OnlyThePointedScrewMayBeTappedForTheFirstThreeTaps) {
    BoardRun run(LevelOne(), 1);
    run.Do("wait 1");
    json state = run.State();
    EXPECT_EQ(state["boxes"][0]["color"], "Red");
    EXPECT_EQ(state["boxes"][1]["color"], "Green");
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(state["screws"][size_t(i)]["color"], i < 3 ? "Red" : i < 6 ? "Green" : "Blue");
    ASSERT_NE(run.World().Find("Guide"), nullptr);

    run.Do("tap 1\nsettle");
    EXPECT_EQ(run.State()["screws"][1]["where"], "plane") << "not the pointed screw";
    for (int id = 0; id < 3; ++id) {
        run.Do("tap " + std::to_string(id) + "\nframes 1");
        if (id < 2) {
            auto* ctrl = run.World().FindComponent<board::GameCtrl>();
            EXPECT_EQ(run.World().Find("Guide")->Position().XY(), ctrl->AllScrews()[size_t(id + 1)]->Position().XY())
                << "the pointer moves on to the next screw";
        }
        run.Do("settle");
    }
    run.Do("frames 1");
    EXPECT_EQ(run.World().Find("Guide"), nullptr) << "the pointer goes with the third tap";
    const engine::SceneObject* overlay = run.World().Find("Canvas/GameUI/GuideUI");
    ASSERT_NE(overlay, nullptr) << "the overlay stays";
    EXPECT_FALSE(overlay->Require("Text").ActiveSelf()) << "without the hint that asks for the pointed screw";
}

TEST(Guide, LevelOnePlaysThroughToTheWin) {
    BoardRun run(LevelOne(), 1);
    run.Do("wait 1");
    for (int step = 0; step < 40 && !run.State()["won"].get<bool>(); ++step)
        if (!TapSensibly(run)) run.Do("wait 1");
    run.Do("wait 1.5");
    json state = run.State();
    EXPECT_TRUE(state["won"]);
    EXPECT_FALSE(state["lost"]);
    EXPECT_EQ(state["record"]["nowLevel"], 2);
    EXPECT_EQ(state["windows"], json::array({"Win_Success"})) << "the overlay is gone";
}

// A position unlocked before the guide's boxes come takes a colour first, so a guide box can repeat a
// colour that is soon used up; the empty box left over must not stand in for the colour still waiting.
TEST(Guide, AnUnlockBeforeTheGuideBoxesStillEndsTheLevel) {
    BoardRun run(LevelOne(), 1, 1);
    run.Do("frames 1");
    ASSERT_TRUE(run.World().FindComponent<board::GameCtrl>()->UnlockBox(2, false));
    run.Do("wait 1");
    json boxes = run.State()["boxes"];
    ASSERT_EQ(boxes.size(), 3u);
    for (const json& box : boxes) EXPECT_NE(box["color"], "Blue") << "the guide's colours repeat: " << boxes.dump();
    for (int step = 0; step < 40 && !run.State()["won"].get<bool>(); ++step)
        if (!TapSensibly(run)) run.Do("wait 1");
    run.Do("wait 1.5");
    EXPECT_TRUE(run.State()["won"]);
}
