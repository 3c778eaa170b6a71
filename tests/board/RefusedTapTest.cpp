// A refused tap gives a short wiggle of the screw the player meant and changes
// nothing on the board: an iced screw, and a screw under a plate.
#include <gtest/gtest.h>

#include "PlayHarness.h"
#include "board/GameCtrl.h"
#include "engine/scene/World.h"

namespace {
float HeadTurn(BoardRun& run, int id) {
    auto* ctrl = run.World().FindComponent<board::GameCtrl>();
    return ctrl->AllScrews()[size_t(id)]->Require("Screw").LocalEuler().z;
}

json BoardOnly(json state) {
    for (const char* volatileMember : {"frame", "hud", "record", "progress"}) state.erase(volatileMember);
    return state;
}
}  // namespace

TEST(RefusedTap, TheMeantScrewWigglesAndTheBoardStaysAsItWas) {
    TempFolder folder;
    // A plate with an iced screw on the left over a plate whose two screws sit between its holes.
    const std::string level = WriteLevel(
        folder, {{{0, 2, 2.6f, 0.9f, Row(3), {0}}}, {{0, 2, 4.0f, 0.9f, {{-0.4f, 0}, {0.4f, 0}, {1.7f, 0}}}}}, 2);
    BoardRun run(level);
    run.Do("wait 1");
    const json state = run.State();
    ASSERT_GT(state["screws"][0]["ice"].get<int>(), 0);
    ASSERT_FALSE(state["screws"][3]["free"]) << "covered by the upper plate";

    struct Case {
        std::string tap;
        int wiggles;
    };
    const float coveredX = state["screws"][3]["x"], coveredY = state["screws"][3]["y"];
    for (const Case& c : {Case{"tap 0", 0},
                          Case{"tapat " + std::to_string(coveredX) + " " + std::to_string(coveredY), 3}}) {
        const json before = BoardOnly(run.State());
        run.Do(c.tap + "\nframes 4");
        EXPECT_GT(std::abs(HeadTurn(run, c.wiggles)), 1.0f) << c.tap << ": the screw wiggles";
        run.Do("wait 0.4");
        EXPECT_EQ(HeadTurn(run, c.wiggles), 0.0f) << c.tap << ": and comes to rest upright";
        json after = BoardOnly(run.State());
        EXPECT_EQ(after["screws"], before["screws"]) << c.tap << ": no board change";
        EXPECT_EQ(after["outPoints"], before["outPoints"]) << c.tap;
    }
}

// A plate that swings out of the ring a screw samples, without its circle ever
// ending a contact, left the screw refusing taps with nothing over it.
TEST(RefusedTap, AScrewUncoveredByASwingingPlateTakesTheTap) {
    BoardRun run(std::string(SCREW_TEST_DIR) + "/../data/levels/5.json", 5, 3);
    run.Do("tap 12\nframes 40\ntap 11\nframes 40\ntap 9\nframes 40\ntap 13\nframes 40\ntap 1\nframes 155");
    const json uncovered = run.State()["screws"][17];
    ASSERT_EQ(uncovered["where"], "plane");
    EXPECT_TRUE(uncovered["free"]) << "the state line tells it as a tap finds it";
    run.Do("tap 17\nframes 60");
    EXPECT_NE(run.State()["screws"][17]["where"], "plane") << "the uncovered screw leaves its plate";
}
