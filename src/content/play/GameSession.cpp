/*
 * Sets up a playable session from its options: random seed, data directory, texts, saved state,
 * scenes and the desktop bridge. The constructor does all of this in a fixed order but loads no
 * scene; StartPlay does that and must come after it.
 */
#include "content/play/GameSession.h"

#include <stdexcept>

#include "content/scene/GameContent.h"
#include "engine/bridge/desktop/DesktopBridge.h"
#include "engine/io/Localization.h"
#include "engine/io/PersistentData.h"
#include "engine/io/Random.h"
#include "engine/io/Resources.h"
#include "startup/AdvertSettings.h"
#include "state/GlobalManager.h"

namespace content {

namespace {
LevelLibrary LevelsOf(const SessionOptions& o) {
    return o.levelsDir.empty() ? LevelLibrary(engine::Resources::Source()) : LevelLibrary(o.levelsDir);
}

engine::DesktopBridgeOptions DesktopOptions() {
    const auto settings = startup::AdvertSettings::Kept().desktop;
    return {.loginReceiver = kLoginObject,
            .advertReceiver = kAdvertObject,
            .loginSeconds = settings.login_seconds,
            .loginFailCode = settings.login_fail_code,
            .advertSeconds = settings.advert_seconds,
            .advertFailCode = settings.advert_fail_code};
}
}  // namespace

GameSession::GameSession(const SessionOptions& options)
    : levels(LevelsOf(options)),
      world(std::make_unique<engine::World>()),
      firstScene(options.scene.empty() ? "GameScene" : options.scene) {
    if (options.seed)
        engine::Random::Seed(*options.seed);
    else
        engine::Random::SeedFromEntropy();
    if (!options.dataDir.empty()) engine::PersistentData::Set(options.dataDir);
    engine::Localization::LoadResource(*engine::Resources::Source(), "strings/UILocalization.json");

    // The state is prepared here only when play skips the start scene.
    if (firstScene != kStartScene) {
        auto& global = game::GlobalManager::Instance();
        if (global.taskDatas.empty()) global.InitWeeklyTasks();
        global.Load();
        if (options.level) global.PlayLevelOutsideTheRecord(*options.level);
        // The override is keyed by nowLevel, so it has to follow both Load and the level choice;
        // set earlier, it could attach to another level.
        if (!options.levelFile.empty()) levels.SetOverride(global.nowLevel, options.levelFile);
    }

    RegisterGameContent(*world, levels);
    engine::JavaBridge::Install(std::make_shared<engine::DesktopBridge>(*world, DesktopOptions()));
    if (!world->HasScene(firstScene)) throw std::invalid_argument("there is no scene \"" + firstScene + "\"");
}

// The installed bridge was given a reference to the world. This body runs before the members are
// destroyed, so the bridge is replaced while the world still exists.
GameSession::~GameSession() { engine::JavaBridge::Install(nullptr); }

void GameSession::StartPlay() { world->LoadSceneNow(firstScene); }

}  // namespace content
