#pragma once
#include <memory>
#include <optional>
#include <string>

#include "content/scene/LevelLibrary.h"
#include "engine/scene/World.h"

namespace content {

struct SessionOptions {
    std::optional<int> level;       // overrides the record's level for this run
    std::string levelFile;          // plays this file as that level
    std::optional<uint64_t> seed;
    std::string dataDir;            // the record's folder; the platform default if empty
    std::string levelsDir;          // the shipped data's "levels" if empty (engine::Resources)
    // The scene the run starts in: "StartScene" (the start-up, which loads the
    // record itself), "GameScene" (the level at once, for testers) or "MainScene"
    // (the menu); empty is "GameScene".
    std::string scene;
};

// One run of the game: the world with every scene and template registered, the
// string table loaded, the desktop Java bridge installed, and, unless the run
// starts with the start-up scene, the player record loaded from the data folder.
class GameSession {
public:
    explicit GameSession(const SessionOptions& options);
    ~GameSession();

    engine::World& World() { return *world; }
    LevelLibrary& Levels() { return levels; }
    // Loads the first scene now; a level that cannot be built is logged and shown, never fatal.
    void StartPlay();

private:
    LevelLibrary levels;
    std::unique_ptr<engine::World> world;
    std::string firstScene;
};

}  // namespace content
