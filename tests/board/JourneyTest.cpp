// Journeys that cross: a screw claimed by a new box while it still flies to the
// backup group must end in that box, since the box has counted it.
#include <gtest/gtest.h>

#include "PlayHarness.h"
#include "board/GameCtrl.h"
#include "engine/scene/World.h"

TEST(Journey, AScrewClaimedOnItsWayToTheBackupGroupEndsInTheBox) {
    TempFolder folder;
    BoardRun run(WriteLevel(folder, SideBySide(1, 3, 3), 3));  // three colours, two boxes
    run.Do("wait 1");
    json state = run.State();
    std::vector<std::string> boxed;
    for (auto& b : state["boxes"]) boxed.push_back(b["color"]);
    std::vector<int> lonely;  // the colour without a box
    for (auto& s : state["screws"])
        if (std::find(boxed.begin(), boxed.end(), s["color"].get<std::string>()) == boxed.end()) lonely.push_back(s["id"]);
    ASSERT_EQ(lonely.size(), 3u);
    run.Do("tap " + std::to_string(lonely[0]) + "\ntap " + std::to_string(lonely[1]) + "\nsettle");

    auto* ctrl = run.World().FindComponent<board::GameCtrl>();
    ctrl->ItemClearOutPoint();           // both take off for the backup group
    ASSERT_TRUE(ctrl->UnlockBox(2, false));  // the only colour without a box: theirs
    state = run.State();
    ASSERT_EQ(state["boxes"].size(), 3u);
    EXPECT_EQ(state["boxes"][2]["claimed"], 2);
    EXPECT_TRUE(state["backup"].empty());
    EXPECT_EQ(state["screws"][size_t(lonely[0])]["where"], "flying");

    run.Do("settle");
    state = run.State();
    EXPECT_EQ(state["boxes"][2]["arrived"], 2);
    EXPECT_EQ(state["screws"][size_t(lonely[0])]["where"], "box");
    EXPECT_EQ(state["screws"][size_t(lonely[1])]["where"], "box");

    run.Do("tap " + std::to_string(lonely[2]) + "\nsettle\nwait 1");
    EXPECT_EQ(run.State()["screws"][size_t(lonely[2])]["where"], "removed") << "the box completes and closes";
}

TEST(Journey, AFlightTakesAboutAThirdOfASecond) {
    BoardRun run(Fixture("two_layers.json"));
    run.Do("wait 1\ntap 0");
    int frames = 0;
    while (run.State()["screws"][0]["where"] == "flying" && frames < 60) {
        run.Do("frames 1");
        ++frames;
    }
    EXPECT_NEAR(frames, 21, 2);  // lift 0.1 s, flight 0.15 s, landing 0.1 s
}
