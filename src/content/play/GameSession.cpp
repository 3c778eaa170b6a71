#include "content/play/GameSession.h"

#include <filesystem>

#include "content/scene/GameContent.h"
#include "engine/io/Localization.h"
#include "engine/io/PersistentData.h"
#include "engine/io/Random.h"
#include "state/GlobalManager.h"

namespace content {

std::string GameSession::DefaultDataFolder() { return SCREW_DATA_DIR; }

namespace {
std::string LevelsFolder(const SessionOptions& o) {
    return o.levelsDir.empty() ? (std::filesystem::path(GameSession::DefaultDataFolder()) / "levels").string()
                               : o.levelsDir;
}
}  // namespace

GameSession::GameSession(const SessionOptions& options)
    : levels(LevelsFolder(options)), world(std::make_unique<engine::World>()) {
    if (options.seed)
        engine::Random::Seed(*options.seed);
    else
        engine::Random::SeedFromEntropy();
    if (!options.dataDir.empty()) engine::PersistentData::Set(options.dataDir);
    engine::Localization::LoadFile(std::filesystem::path(DefaultDataFolder()) / "strings" / "UILocalization.json");

    auto& global = game::GlobalManager::Instance();
    if (global.taskDatas.empty()) global.InitWeeklyTasks();
    global.Load();
    if (options.level) global.PlayLevelOutsideTheRecord(*options.level);
    if (!options.levelFile.empty()) levels.SetOverride(global.nowLevel, options.levelFile);

    RegisterGameContent(*world, levels);
}

GameSession::~GameSession() = default;

void GameSession::StartPlay() { world->LoadSceneNow("GameScene"); }

}  // namespace content
