// Out points and the backup group: filling, the warning, the loss, growing the row,
// clearing it into the backup group, and the revive box.
#include <gtest/gtest.h>

#include <map>

#include "PlayHarness.h"
#include "board/GameCtrl.h"
#include "engine/scene/World.h"

namespace {
// 18 screws in six colours, three of each, all free: two colours get boxes.
std::string SixColours(const TempFolder& folder) { return WriteLevel(folder, SideBySide(2, 3, 3), 6); }

// Returns the colours in box order. Each entry must hold a string colour, because the implicit
// conversion from json throws otherwise.
std::vector<std::string> BoxColours(const json& state) {
    std::vector<std::string> colours;
    for (auto& b : state["boxes"]) colours.push_back(b["color"]);
    return colours;
}

// Ids of screws still on a plane whose colour has no live box, grouped by colour.
std::map<std::string, std::vector<int>> WaitingByColour(const json& state) {
    // Boxes are read from the same snapshot as the screws, so one call never mixes two moments of
    // play.
    auto boxed = BoxColours(state);
    // The map sorts by colour name and ids keep state order, so a test can take the first or
    // second colour and get the same screws on each run with the same seed.
    std::map<std::string, std::vector<int>> out;
    for (auto& s : state["screws"])
        if (s["where"] == "plane" && s["free"].get<bool>() &&
            std::find(boxed.begin(), boxed.end(), s["color"].get<std::string>()) == boxed.end())
            out[s["color"]].push_back(s["id"]);
    return out;
}

// Keeps each colour's ids together, in key order: with three screws per colour, indices 0 to 2
// share one colour and 3 to 5 the next.
std::vector<int> Flatten(const std::map<std::string, std::vector<int>>& byColour) {
    std::vector<int> ids;
    for (auto& [c, list] : byColour) ids.insert(ids.end(), list.begin(), list.end());
    return ids;
}

bool WarningShown(BoardRun& run) { return run.World().Find("Warning")->ActiveSelf(); }
}  // namespace

TEST(OutPoints, FillInRowOrderWarnOnTheLastAndLoseWhenAllAreTaken) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1");
    auto waiting = Flatten(WaitingByColour(run.State()));
    // Guards the indexing below, which reaches waiting[5].
    ASSERT_GE(waiting.size(), 6u);
    // Settling after each tap lets one screw land before the next is tapped. Four taps leave one
    // of the five out points empty, which is the state that warns without losing.
    for (int i = 0; i < 4; ++i) run.Do("tap " + std::to_string(waiting[size_t(i)]) + "\nsettle");
    json state = run.State();
    EXPECT_EQ(state["outPoints"], json::array({waiting[0], waiting[1], waiting[2], waiting[3], nullptr}));
    EXPECT_TRUE(WarningShown(run));
    // Child indices start at zero, so child 4 is the fifth and last out point, the one still
    // empty.
    EXPECT_EQ(run.World().Find("Warning")->Position().x, run.World().Find("OutPointGroup")->Child(4)->Position().x);
    EXPECT_FALSE(state["lost"]);

    // The fifth takes the last out point; the next one, tapped while it still
    // flies, finds no place and stays. The loss comes when the flight ends.
    run.Do("tap " + std::to_string(waiting[4]) + "\ntap " + std::to_string(waiting[5]));
    EXPECT_FALSE(run.State()["lost"]);
    // The logged text says that no empty hole is left, which shows the sixth tap was refused for
    // lack of room while the fifth screw held its place in flight.
    EXPECT_TRUE(run.Logged("没有空余孔位了"));
    run.Do("settle");
    state = run.State();
    EXPECT_TRUE(state["lost"]);
    EXPECT_EQ(state["windows"], json::array({"Win_Lose"}));
    // A screw's id is also its index in the screws array.
    EXPECT_EQ(state["screws"][size_t(waiting[5])]["where"], "plane");

    // The lose window lies over the board: taps no longer reach it.
    run.Do("tap " + std::to_string(waiting[5]) + "\nsettle");
    EXPECT_EQ(run.State()["screws"][size_t(waiting[5])]["where"], "plane");
}

TEST(OutPoints, AddingOneKeepsTheRowCentredUpToSevenThenRefuses) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("frames 2");
    auto* ctrl = run.World().FindComponent<board::GameCtrl>();
    // Reads the positions afresh on each call, since adding a point moves the ones already there.
    auto xs = [&] {
        std::vector<float> out;
        for (auto* p : ctrl->OutPoints()) out.push_back(p->Position().x);
        return out;
    };
    EXPECT_TRUE(ctrl->ItemAddOutPoint());
    const auto after = xs();
    // Six points 1.2 apart and centred on zero start at -1.2 * 5 / 2 = -3.0.
    const std::vector<float> expected{-3.0f, -1.8f, -0.6f, 0.6f, 1.8f, 3.0f};
    ASSERT_EQ(after.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(after[i], expected[i], 1e-4);
    EXPECT_TRUE(ctrl->ItemAddOutPoint());
    // Two additions took the row from five to seven, so the third call must return false and leave
    // the maximum at 7.
    EXPECT_FALSE(ctrl->ItemAddOutPoint());
    EXPECT_EQ(run.State()["maxOutPointNum"], 7);
    EXPECT_TRUE(run.Logged("孔位已到最大值7无法增加"));
}

TEST(OutPoints, ClearingSendsThemToTheBackupWhereThreeOfAColourVanish) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1");
    auto* ctrl = run.World().FindComponent<board::GameCtrl>();
    ctrl->ItemClearOutPoint();  // nothing waits: nothing changes
    EXPECT_TRUE(run.State()["backup"].empty());

    // Grouped before any tap, because a tapped screw leaves its plane and would drop out of the
    // result.
    auto byColour = WaitingByColour(run.State());
    auto triple = byColour.begin()->second;
    auto other = std::next(byColour.begin())->second;
    ASSERT_EQ(triple.size(), 3u);
    // The other colour goes in before the third of the triple, so the three do not lie side by
    // side in the row. Four screws also leave the fifth out point empty, which keeps the level
    // from being lost.
    for (int id : {triple[0], triple[1], other[0], triple[2]}) run.Do("tap " + std::to_string(id) + "\nsettle");
    ctrl->ItemClearOutPoint();
    // Read before another frame runs: the row is already empty and the triple is already gone from
    // the backup list, though its screws are only checked as removed after the wait below.
    json state = run.State();
    EXPECT_EQ(state["backup"], json::array({other[0]}));
    EXPECT_EQ(state["outPoints"], json::array({nullptr, nullptr, nullptr, nullptr, nullptr}));
    run.Do("settle\nwait 1");
    state = run.State();
    for (int id : triple) EXPECT_EQ(state["screws"][size_t(id)]["where"], "removed");
    EXPECT_EQ(state["screws"][size_t(other[0])]["where"], "backup");
    // 100 * 3 / 18 is 16.67, reported as the whole number 16.
    EXPECT_EQ(state["progress"], 16);  // 3 of 18
}

TEST(OutPoints, ReviveDealsTheBiggestWaitingColourAndPullsItIn) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1");
    auto byColour = WaitingByColour(run.State());
    auto it = byColour.begin();
    const std::string pairColour = it->first;
    auto pair = it->second;
    // The two initialisers run left to right, so these are the second and third colours by name.
    auto single1 = (++it)->second, single2 = (++it)->second;
    // The pair lands at indices 1 and 3 with single screws around it. The first out point holds
    // another colour, so a box dealt by row order instead of by count would fail the colour check.
    for (int id : {single1[0], pair[0], single2[0], pair[1]}) run.Do("tap " + std::to_string(id) + "\nsettle");
    auto* ctrl = run.World().FindComponent<board::GameCtrl>();
    EXPECT_TRUE(ctrl->UnlockBox(2, true));
    run.Do("settle");
    json state = run.State();
    ASSERT_EQ(state["boxes"].size(), 3u);
    EXPECT_EQ(state["boxes"][2]["color"], pairColour);
    EXPECT_EQ(state["boxes"][2]["arrived"], 2);
    // Pulling the pair into the box empties indices 1 and 3, and the remaining screws keep their
    // places instead of closing up.
    EXPECT_EQ(state["outPoints"], json::array({single1[0], nullptr, single2[0], nullptr, nullptr}));
}
