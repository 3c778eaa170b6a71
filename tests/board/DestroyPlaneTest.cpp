// The destroy-plane item on the board: picking a shown plane routes its screws and
// dissolves it; screws and covered planes cannot be picked.
#include <gtest/gtest.h>

#include "PlayHarness.h"
#include "board/GameCtrl.h"
#include "engine/scene/World.h"

TEST(DestroyPlane, PickingAShownPlaneSendsItsScrewsOnAndDissolvesIt) {
    TempFolder folder;
    BoardRun run(WriteLevel(folder, SideBySide(4, 1, 3), 4));  // the fourth layer is covered
    run.Do("wait 1");
    auto* ctrl = run.World().FindComponent<board::GameCtrl>();
    ctrl->ItemDestroyPlane();

    // A screw, a covered plane and empty space are no picks; the mode stays on.
    const json before = run.State();
    const float coveredY = before["planes"][3]["y"];
    run.Do("tap 0\ntapat 0 " + std::to_string(coveredY) + "\ntapat 4 -6\nsettle");
    json state = run.State();
    EXPECT_TRUE(state["choosePlane"]);
    EXPECT_EQ(state["screws"][0]["where"], "plane");

    // The second layer's plane, tapped beside its screws.
    auto plane = [&](const json& s) {
        for (auto& p : s["planes"])
            if (p["name"] == "Plane1") return p;
        return json();
    };
    const float y = plane(state)["y"];
    run.Do("tapat 1.1 " + std::to_string(y - 0.35f));
    state = run.State();
    EXPECT_FALSE(state["choosePlane"]);
    for (int id : {3, 4, 5}) EXPECT_NE(state["screws"][size_t(id)]["where"], "plane") << id;
    EXPECT_EQ(state["groups"].size(), 3u) << "its layer lost every screw and dropped out";
    EXPECT_EQ(plane(state)["layer"], 31) << "dissolving: it blocks nothing and still reaches the catcher";
    run.Do("frames 30");
    EXPECT_GT(plane(run.State())["dissolve"].get<float>(), 0.25f) << "dissolving";
    EXPECT_TRUE(run.Logged("所有同颜色数量"));
}
