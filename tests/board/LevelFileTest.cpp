// Level files at play time: every shipped level builds and plays, and a bad or
// missing file leaves an empty board and a message, never a crash; scripted
// play stops with the cause instead.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "PlayHarness.h"
#include "content/play/BoardState.h"
#include "content/scene/LevelLibrary.h"
#include "engine/io/Log.h"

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

namespace {
struct RefusedFile {
    std::string path, cause;
};

std::vector<RefusedFile> RefusedFiles(const TempFolder& folder) {
    const std::string broken = folder.File("broken.json");
    std::ofstream(broken) << R"({"colorNum": 0, "groups": []})";
    return {{broken, "\"colorNum\" is 0"},
            {folder.File("missing.json"), "No such file"},
            {Fixture("not_prepared.json"), "not prepared for play"}};
}
}  // namespace

// The window game stays up and shows why; the log names the file.
TEST(LevelFiles, ARefusedOrMissingLevelLeavesAnEmptyBoardAndSaysWhy) {
    TempFolder folder;
    for (const RefusedFile& file : RefusedFiles(folder)) {
        game::GlobalManager::ResetForTests();
        engine::LogCapture log;
        content::GameSession session({.level = 2, .levelFile = file.path, .dataDir = folder.path.string()});
        session.StartPlay();
        session.World().RunSeconds(1);
        const json state = content::BoardStateJson(session.World());
        EXPECT_TRUE(state["screws"].empty()) << file.path;
        EXPECT_EQ(state["windows"], json::array({"Win_Massage"})) << file.path;
        const auto lines = log.TakeLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(file.path) != std::string::npos && l.find(file.cause) != std::string::npos;
        })) << "the log names the file and the cause: " << file.path;
    }
}

// A run that cannot play its level fails before the script, naming the file and the cause.
TEST(LevelFiles, ScriptedPlayOfALevelThatCannotBeLoadedExitsWithTheCause) {
    TempFolder folder;
    for (const RefusedFile& file : RefusedFiles(folder)) {
        game::GlobalManager::ResetForTests();
        content::PlayOptions options;
        options.session = {.level = 2, .levelFile = file.path, .dataDir = folder.path.string()};
        std::istringstream script("state\n");
        std::ostringstream out, err;
        EXPECT_EQ(content::RunScriptedPlay(options, script, out, err), 1) << file.path;
        EXPECT_THAT(err.str(), testing::AllOf(testing::HasSubstr(file.path), testing::HasSubstr(file.cause)));
        EXPECT_EQ(out.str(), "") << "no empty board printed";
    }
}

// A level is parsed once while its file stays the same; a file rewritten between
// plays (the level tools tune levels in place) is played as it is now.
TEST(LevelFiles, ALevelRewrittenBetweenPlaysIsReadAsItIsNow) {
    TempFolder folder;
    const std::string shipped = std::string(SCREW_TEST_DIR) + "/../data/levels/";
    const std::string path = folder.File("level.json");
    content::LevelLibrary levels(folder.path.string());
    levels.SetOverride(2, path);
    const auto holes = [&] { return content::HoleCount(levels.Load(2)); };
    std::filesystem::copy_file(shipped + "1.json", path);
    const int first = holes();
    EXPECT_EQ(holes(), first) << "the same file again";
    std::filesystem::copy_file(shipped + "99.json", path, std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(holes(), first);
    std::ofstream(path) << R"({"colorNum": 0, "groups": []})";
    EXPECT_THROW(levels.Load(2), content::LevelError) << "a broken rewrite is refused, not served from before";
}
