// Every scene finds the parts its components look up by path: a missing one is
// logged, and this test fails on the log line.
#include <gtest/gtest.h>

#include "../../board/PlayHarness.h"
#include "content/play/GameSession.h"
#include "engine/io/Log.h"
#include "playui/GameUI.h"

namespace {
std::vector<std::string> MissingParts(const engine::LogCapture& log) {
    std::vector<std::string> missing;
    for (const auto& line : log.Lines())
        if (line.find("not found under") != std::string::npos) missing.push_back(line);
    return missing;
}

// The windows of the play screen look their parts up only when they open.
void OpenPlayWindows(engine::World& world) {
    auto* ui = world.FindComponent<playui::GameUI>();
    ASSERT_NE(ui, nullptr);
    ui->OpenLoseWin();
    ui->GrayAddOutPointButton();
    ui->OpenSuccessWin();
    ui->OpenOptionWin();
    ui->OpenSetBGWin();
    world.RunSeconds(1);
}
}  // namespace

TEST(SceneParts, EverySceneHoldsThePartsItsComponentsLookUp) {
    TempFolder data;
    game::GlobalManager::ResetForTests();
    content::GameSession session({.level = 4, .seed = 3, .dataDir = data.path.string()});
    engine::World& world = session.World();
    const auto scenes = world.SceneNames();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        engine::LogCapture log;
        world.LoadSceneNow(scene);
        world.RunSeconds(2);
        if (scene == "GameScene") OpenPlayWindows(world);
        EXPECT_EQ(MissingParts(log), std::vector<std::string>{}) << "in scene " << scene;
    }
}

TEST(SceneParts, AMissingPartIsLoggedNamingTheObjectAndThePath) {
    engine::World world;
    auto& canvas = world.CreateObject("Canvas");
    world.CreateObject("Win_Lose", &canvas);
    engine::LogCapture log;
    EXPECT_NE(canvas.FindPart("Win_Lose"), nullptr);
    EXPECT_EQ(canvas.FindPart("Win_Lose/Window/Mask"), nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"part \"Win_Lose/Window/Mask\" not found under \"Canvas\""});
}
