// Level files at play time: every shipped level builds and plays, and a bad or
// missing file leaves an empty board and a message, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PlayHarness.h"

namespace {
std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    for (auto& e : std::filesystem::directory_iterator(std::string(SCREW_TEST_DIR) + "/../data/levels"))
        if (e.path().extension() == ".json") levels.push_back(std::stoi(e.path().stem().string()));
    std::sort(levels.begin(), levels.end());
    return levels;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};
}  // namespace

TEST_P(ShippedLevel, BuildsDealsAndTakesTaps) {
    const int level = GetParam();
    BoardRun run(std::string(SCREW_TEST_DIR) + "/../data/levels/" + std::to_string(level) + ".json", level);
    run.Do("wait 1");
    json state = run.State();
    ASSERT_FALSE(state["screws"].empty());
    EXPECT_EQ(state["screws"].size() % 3, 0u);
    EXPECT_EQ(state["boxes"].size(), 2u);
    int free = 0;
    for (auto& s : state["screws"]) free += s["free"].get<bool>();
    EXPECT_GE(free, level == 1 ? 1 : 3) << "something to tap at the start";
    for (int i = 0; i < 3; ++i) run.TapFirstFree([](const json&) { return true; });
    run.Do("settle");
    EXPECT_FALSE(run.State()["won"]);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedLevel, ::testing::ValuesIn(ShippedLevels()));

TEST(LevelFiles, ARefusedOrMissingLevelLeavesAnEmptyBoardAndSaysWhy) {
    TempFolder folder;
    const std::string broken = folder.File("broken.json");
    std::ofstream(broken) << R"({"colorNum": 0, "groups": []})";
    for (const std::string& file : {broken, folder.File("missing.json"), Fixture("not_prepared.json")}) {
        BoardRun run(file);
        run.Do("wait 1\ntapat 0 0\nsettle");
        json state = run.State();
        EXPECT_TRUE(state["screws"].empty()) << file;
        EXPECT_EQ(state["windows"], json::array({"Win_Massage"})) << file;
        EXPECT_TRUE(run.Logged(file)) << "the log names the file";
    }
}
