// Boxes: row order, three slots, closing, replacements, progress and the win.
#include <gtest/gtest.h>

#include <fstream>

#include "PlayHarness.h"
#include "board/GameCtrl.h"

namespace {
// One colour everywhere: both boxes take it, so the tap order decides everything.
std::string OneColour(const TempFolder& folder, int planes) {
    return WriteLevel(folder, SideBySide(1, planes, 3), 1);
}
}  // namespace

TEST(Boxes, FirstBoxesComeInPositionOrderAndFillInRowOrderThreeEach) {
    TempFolder folder;
    BoardRun run(OneColour(folder, 3));
    run.Do("frames 25");  // 0.4 s: position 1 is dealt first
    json boxes = run.State()["boxes"];
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["pos"], 1);
    run.Do("frames 9");  // 0.15 s later position 0, inserted before it
    boxes = run.State()["boxes"];
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]["pos"], 0);
    EXPECT_EQ(boxes[1]["pos"], 1);

    for (int id = 0; id < 7; ++id) run.Do("tap " + std::to_string(id));
    json state = run.State();
    EXPECT_EQ(state["boxes"][0]["claimed"], 3);
    EXPECT_EQ(state["boxes"][1]["claimed"], 3);
    EXPECT_LT(state["boxes"][1]["arrived"], 3) << "claimed before arrival";
    EXPECT_EQ(state["outPoints"][0], 6) << "a full box refuses a fourth screw even before the three arrive";
}

TEST(Boxes, ABoxClosesWhenItsThreeArriveAndAReplacementComesOnlyWhileNeeded) {
    TempFolder folder;
    BoardRun run(OneColour(folder, 3));
    run.Do("wait 1\ntap 0\ntap 1\ntap 2\nframes 3");
    json state = run.State();
    EXPECT_EQ(state["boxes"][0]["arrived"].get<int>() < 3, true);
    EXPECT_EQ(state["boxes"].size(), 2u);
    run.Do("settle");
    state = run.State();
    // 6 screws left, 1 live box: 3 x 1 < 6 so position 0 gets a new box.
    ASSERT_EQ(state["boxes"].size(), 2u);
    EXPECT_EQ(state["boxes"][0]["pos"], 0);
    EXPECT_EQ(state["boxes"][0]["claimed"], 0);
    EXPECT_TRUE(run.Logged("生成新盒子6"));

    run.Do("tap 3\ntap 4\ntap 5\nsettle");
    // They filled the new box at the front of the row. 3 screws left and one live
    // box: 3 x 1 < 3 fails, so position 0 stays empty.
    state = run.State();
    ASSERT_EQ(state["boxes"].size(), 1u);
    EXPECT_EQ(state["boxes"][0]["pos"], 1);
}

TEST(Boxes, ProgressTruncatesAndTheLastScrewWinsAndSavesTheLevel) {
    TempFolder folder;
    BoardRun run(OneColour(folder, 3));
    run.Do("wait 1\ntap 0\ntap 1\ntap 2\nsettle\nwait 1");
    EXPECT_EQ(run.State()["progress"], 33);  // 3 of 9: 33.3 shown as 33
    for (int id = 3; id < 9; ++id) run.Do("tap " + std::to_string(id) + "\nsettle");
    run.Do("wait 1");
    json state = run.State();
    EXPECT_TRUE(state["won"]);
    EXPECT_EQ(state["progress"], 100);
    EXPECT_EQ(state["record"]["nowLevel"], 3);
    EXPECT_EQ(state["windows"], json::array({"Win_Success"}));
    std::ifstream saved(run.DataFolder() + "/GameData");
    std::string text((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_NE(text.find("\"nowLevel\":3"), std::string::npos) << text;
}

TEST(Boxes, UnlockingOpensAPositionUpToFour) {
    TempFolder folder;
    BoardRun run(OneColour(folder, 3));
    run.Do("wait 1");
    auto* ctrl = run.World().FindComponent<board::GameCtrl>();
    EXPECT_TRUE(ctrl->UnlockBox(2, false));  // 9 screws, 2 boxes: a third box comes
    run.Do("frames 1");
    EXPECT_EQ(run.State()["boxes"].size(), 3u);
    EXPECT_TRUE(ctrl->UnlockBox(3, false));  // 3 boxes hold all 9: none dealt, still true
    run.Do("frames 1");
    json state = run.State();
    EXPECT_EQ(state["boxes"].size(), 3u);
    EXPECT_EQ(state["limitBoxNum"], 4);
    EXPECT_FALSE(ctrl->UnlockBox(3, false));
    EXPECT_EQ(run.State()["limitBoxNum"], 4);
}
