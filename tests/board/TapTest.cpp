// Taps: covered and iced screws, the thaw rule, levels past the end.
#include <gtest/gtest.h>

#include "PlayHarness.h"
#include "board/GameCtrl.h"
#include "engine/render/SpriteRenderer.h"

namespace {
struct IceCase {
    const char* name;
    int coveredIcedHole;  // -1: the covered hole has no ice
};

class IceTest : public ::testing::TestWithParam<IceCase> {};

// Screws 0..2 on a top bar; below it a wide bar with holes 3, 4, 5: 4 lies under the bar.
std::string IceLevel(const TempFolder& folder, std::vector<int> iced) {
    // Ice indices count within the wide bar, so 0, 1 and 2 mean screws 3, 4 and 5. The top bar
    // spans x from -1.3 to 1.3 and y from 0.5 to 1.5: it covers screw 4 at (0, 0.6) and leaves
    // those at x = -3 and 3 clear.
    return WriteLevel(folder,
                      {{{0, 1, 2.6f, 1, Row(3)}},
                       {{0, 0.6f, 7, 1.6f, {{-3, 0}, {0, 0}, {3, 0}}, std::move(iced)}}},
                      2);
}
}  // namespace

TEST(Taps, CoveredAndIcedScrewsIgnoreTapsAndOnlyTheFirstEligibleIceThaws) {
    TempFolder folder;
    // Ices screws 3 and 5, leaving the covered screw 4 without ice so that each reason for refusal
    // is tested on its own.
    BoardRun run(IceLevel(folder, {0, 2}));
    run.Do("frames 60");
    json s = run.State()["screws"];
    EXPECT_FALSE(s[4]["free"]) << "covered by the top bar";
    EXPECT_FALSE(s[3]["free"]) << "iced";
    EXPECT_EQ(s[3]["ice"], 3);

    run.Do("tap 4\ntap 3\nsettle");
    s = run.State()["screws"];
    EXPECT_EQ(s[4]["where"], "plane");
    EXPECT_EQ(s[3]["where"], "plane");
    EXPECT_EQ(s[3]["ice"], 3) << "a refused tap thaws nothing";

    // Each accepted tap thaws the first iced screw in creation order, one layer.
    for (int expected : {2, 1, 0}) {
        // Only the top bar's screws belong to group 0, so each round takes one of its three free
        // screws and never screw 3 or 5.
        run.TapFirstFree([](const json& screw) { return screw["group"] == 0; });
        run.Do("settle");
        s = run.State()["screws"];
        EXPECT_EQ(s[3]["ice"], expected);
        // Screw 5 is just as uncovered but comes later, so it loses nothing while screw 3 still
        // has ice.
        EXPECT_EQ(s[5]["ice"], 3);
    }
    EXPECT_TRUE(s[3]["free"]);
}

TEST(Taps, AnIcedScrewDrawsItsIceOverItselfAndAnUnicedOneHasNone) {
    TempFolder folder;
    BoardRun run(IceLevel(folder, {0, 2}));
    run.Do("frames 2");
    const auto& screws = run.World().FindComponent<board::GameCtrl>()->AllScrews();
    ASSERT_EQ(screws.size(), 6u);
    engine::SceneObject& iced = *screws[3].Get();
    // The screw head's own sorting order is the base for the checks below: the ice sprites lie two
    // above it and the particles three.
    const int order = iced.Require("Screw").GetComponent<engine::SpriteRenderer>()->sortingOrder;
    engine::SceneObject& ice = iced.Require("Ice");
    EXPECT_TRUE(ice.ActiveInHierarchy());
    // The stage children are named after the layers left, so a full coat of three shows "3" and
    // hides "2".
    EXPECT_TRUE(ice.Require("3").ActiveSelf());
    EXPECT_FALSE(ice.Require("2").ActiveSelf());
    for (const char* stage : {"1", "2", "3"})
        EXPECT_EQ(ice.Require(stage).GetComponent<engine::SpriteRenderer>()->sortingOrder, order + 2) << stage;
    EXPECT_EQ(ice.GetComponent<engine::ParticleSystem>()->sortingOrder, order + 3);
    EXPECT_EQ(screws[4]->Find("Ice"), nullptr);
}

TEST(Taps, ACoveredIcedScrewIsPassedOverByTheThaw) {
    TempFolder folder;
    BoardRun run(IceLevel(folder, {1, 2}));  // hole 4 (covered) and hole 5 iced
    // Taking screw 0 leaves the top bar held by screws 1 and 2, so screw 4 is still covered when
    // the thaw picks its target. The layer goes to screw 5, which drops from 3 to 2.
    run.Do("frames 60\ntap 0\nsettle");
    json s = run.State()["screws"];
    EXPECT_EQ(s[4]["ice"], 3);
    EXPECT_EQ(s[5]["ice"], 2);
}

TEST(Taps, PastTheLastLevelThereIsNoBoard) {
    // A valid level file is passed on purpose: level number 101 alone must keep the board from
    // being built. The tap then checks that input without a board does no harm.
    BoardRun run(Fixture("two_layers.json"), 101);
    run.Do("frames 60\ntapat 0 1\nsettle");
    json state = run.State();
    EXPECT_TRUE(state["screws"].empty());
    EXPECT_TRUE(state["boxes"].empty());
    EXPECT_EQ(state["windows"], json::array({"EndUI"}));
}

TEST(Taps, ABadScriptLineStopsTheRunWithItsNumber) {
    // The script is run directly here, without BoardRun, whose constructor otherwise resets the
    // global state.
    game::GlobalManager::ResetForTests();
    TempFolder data;
    content::PlayOptions options;
    options.session.level = 2;
    options.session.levelFile = Fixture("two_layers.json");
    options.session.dataDir = data.path.string();
    std::istringstream script("frames 2\n# a comment\ntap 99\nstate\n");
    std::ostringstream out, err;
    EXPECT_EQ(content::RunScriptedPlay(options, script, out, err), 2);
    EXPECT_NE(err.str().find("line 3"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("no screw 99"), std::string::npos) << err.str();
    // The state command after the bad line would have printed, so empty output shows the run
    // stopped there.
    EXPECT_EQ(out.str(), "");
}

// Numbers the game cannot hold are refused, never wrapped, clipped or run for ever.
TEST(Taps, ScriptNumbersOutOfRangeAreBadCommands) {
    TempFolder data;
    // Some of these would turn into valid values if narrowed: 4294967296 wraps to 0 in 32 bits, a
    // real screw, and 4294967297 to 1 frame. 1e40 is beyond the range of a float, while 2147483647
    // fits an int and must be refused for its size.
    for (const char* line : {"tap 4294967296", "tap -1", "tap 1x", "frames 4294967297", "frames -5",
                             "frames 2147483647", "frames 1.5", "wait -3", "wait 1e9", "wait nan", "wait inf",
                             "tapat 1e40 0", "tapat 0 -2000"}) {
        // Each line gets a fresh game, so one refused command cannot affect the next.
        game::GlobalManager::ResetForTests();
        content::PlayOptions options;
        options.session = {.level = 2, .levelFile = Fixture("two_layers.json"), .dataDir = data.path.string()};
        std::istringstream script(std::string("frames 1\n") + line + "\nstate\n");
        std::ostringstream out, err;
        EXPECT_EQ(content::RunScriptedPlay(options, script, out, err), 2) << line;
        EXPECT_NE(err.str().find(std::string("line 2: ")), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "") << line;
    }
}

// A plane of three free screws beside a plane of three iced ones: once the free
// ones are gone, the iced screws can only thaw under taps of their own.
TEST(Taps, WhenOnlyIcedScrewsAreLeftATapThawsTheTappedOneAndTheLevelEnds) {
    TempFolder folder;
    // The planes are 2.6 wide with centres 2.8 apart, so a gap of 0.2 keeps either from covering
    // the other. Screws 3 to 5 are the iced ones.
    BoardRun run(WriteLevel(folder, {{{-1.4f, 1, 2.6f, 1, Row(3)}, {1.4f, 1, 2.6f, 1, Row(3), {0, 1, 2}}}}, 2));
    run.Do("wait 1\ntap 0\ntap 1\ntap 2\nsettle");
    json s = run.State()["screws"];
    ASSERT_EQ(s[3]["ice"], 0) << "thawed by the three taps on the other screws";
    ASSERT_EQ(s[4]["ice"], 3);

    // Taking screw 3 thaws screw 4 from 3 to 2. The tap on 4 that follows at once must change
    // nothing, or the count would already be 1.
    run.Do("tap 3\ntap 4");  // screw 3 is still flying: nothing may thaw by itself yet
    EXPECT_EQ(run.State()["screws"][4]["ice"], 2) << "only the thaw of the accepted tap on 3";
    run.Do("settle\ntap 4");
    s = run.State()["screws"];
    EXPECT_EQ(s[4]["ice"], 1) << "no screw can be taken: the tapped one thaws";
    EXPECT_EQ(s[5]["ice"], 3) << "and only that one";

    // Five more taps should win: one clears screw 4, one takes it and thaws 5 to 2, two clear 5
    // and one takes it. The cap of 20 turns a stuck board into a failed check instead of an
    // endless loop.
    for (int step = 0; step < 20 && !run.State()["won"].get<bool>(); ++step) {
        // The copy outlives the temporary state; looping over a reference into that temporary
        // would read freed memory.
        const json screws = run.State()["screws"];
        for (auto& screw : screws)
            if (screw["where"] == "plane") {
                run.Do("tap " + std::to_string(screw["id"].get<int>()) + "\nsettle");
                // The tap makes this snapshot stale, so the next screw is picked from a new one.
                break;
            }
    }
    EXPECT_TRUE(run.State()["won"]) << run.State().dump();
}
