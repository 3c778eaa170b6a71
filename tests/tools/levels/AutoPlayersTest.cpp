/*
 * Checks the automatic level players and the worker pool they can run on. The pick test feeds
 * hand-made choices to the casual rule alone, while the fixture generates one level into a scratch
 * folder and plays it from there, so its tests differ only in seed, player and tap order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "AutoPlayers.h"
#include "Difficulty.h"
#include "LevelGenerator.h"
#include "WorkPool.h"
#include "engine/io/Log.h"

namespace {
using levels::Choice;

Choice Screw(int id, bool fits, float frees = 0) {
    Choice c;
    c.id = id;
    c.fitsBox = fits;
    c.frees = frees;
    return c;
}

// The result is a screw's id, not its index: the last case expects 3 from a list of two. Ties go
// to the earlier entry, as with screws 1 and 2 that both free 1.
TEST(CasualPick, PrefersABoxThenWhatFreesMostThenTheFirst) {
    struct Case {
        const char* what;
        std::vector<Choice> choices;
        int expected;
    } cases[] = {
        {"a box over freeing", {Screw(0, false, 2), Screw(1, true), Screw(2, true)}, 1},
        {"frees most", {Screw(0, false, 0.5f), Screw(1, false, 1), Screw(2, false, 1)}, 1},
        {"first free", {Screw(3, false), Screw(4, false)}, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(levels::CasualPick(c.choices), c.expected) << c.what;
}

// A tight little level (six colours on 30 screws) that the casual player loses on seed 1.
class TightLevel : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        file = (std::filesystem::path(scratch.Path()) / "tight.json").string();
        levels::WritePrepared(levels::Generate(7, {.groups = 4, .holes = 30, .colorNum = 6, .cover = 0.6f}), file);
    }
    // The 30 is the number the file is played as, not its count of holes.
    levels::RunSpec Run(uint64_t seed) { return {file, 30, seed, scratch.Path()}; }
    levels::ScratchFolder scratch;
    std::string file;
};

TEST_F(TightLevel, SolverWinsWhereTheCasualPlayerLosesAndItsScriptReplays) {
    const levels::PlayResult casual = levels::PlayCasual(Run(1));
    ASSERT_FALSE(casual.won);
    EXPECT_EQ(casual.mostOutPoints, 5) << "a casual loss fills every out point";

    const levels::PlayResult solved = levels::Solve(Run(1));
    ASSERT_TRUE(solved.won);
    EXPECT_GT(solved.searched, 0);
    EXPECT_LT(solved.mostOutPoints, 5);
    const std::string script = levels::ScriptText(Run(1), solved.script);
    uint64_t seed = 0;
    ASSERT_TRUE(levels::ReadScriptSeed(script, seed));
    EXPECT_EQ(seed, 1u);
    // The deal follows the seed in the run, not the one written in the script; otherwise the
    // replay on seed 2 would win too.
    EXPECT_TRUE(levels::ReplayWins(Run(1), script));
    EXPECT_FALSE(levels::ReplayWins(Run(2), script)) << "another seed deals other colours";
}

// The solver searches a position once, however it was reached: two screws of
// other colours and planes parked in either order give one position, whichever
// out point holds which, and a tap changes it.
TEST_F(TightLevel, PositionKeyIsTheSameWhicheverOrderReachesAPosition) {
    levels::LiveBoard start(Run(1));
    std::vector<Choice> parked;
    // Only screws without a box go to an out point. Later ones are compared with the first alone,
    // which is enough because just the first two are used.
    for (const Choice& c : start.Choices())
        if (!c.fitsBox && !c.iced && (parked.empty() || (c.color != parked[0].color && c.plane != parked[0].plane)))
            parked.push_back(c);
    ASSERT_GE(parked.size(), 2u) << "the fixture starts with two screws for the out points";
    const int a = parked[0].id, b = parked[1].id;

    // Both boards start from the same seed as the untouched one, so tap order is the only
    // difference between them.
    levels::LiveBoard ab(Run(1)), ba(Run(1));
    ab.Tap(a);
    EXPECT_NE(ab.PositionKey(), start.PositionKey());
    ab.Tap(b);
    ba.Tap(b);
    ba.Tap(a);
    // Two points in use show that neither tap ended in a box, so the keys compare parked screws.
    EXPECT_EQ(ab.OutPointsInUse(), 2);
    EXPECT_EQ(ab.PositionKey(), ba.PositionKey());
}

TEST(WorkPool, KeepsTaskOrderAndSurvivesAFailingTask) {
    // Task 4 throws, so its slot stays an empty string, while task 5 still delivers 25 in its own
    // place.
    const auto lines = levels::RunInWorkers(6, 3, [](std::size_t i) -> std::string {
        if (i == 4) throw std::runtime_error("broken task");
        return std::to_string(i * i);
    }, "test");
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "1", "4", "9", "", "25"}));
}

}  // namespace
