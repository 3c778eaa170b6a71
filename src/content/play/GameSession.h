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
    std::string levelsDir;          // data/levels of the source tree if empty
};

// One run of the game: the world with every scene and template registered, the
// player record loaded from the data folder and the string table selected.
class GameSession {
public:
    explicit GameSession(const SessionOptions& options);
    ~GameSession();

    engine::World& World() { return *world; }
    LevelLibrary& Levels() { return levels; }
    // Loads the play scene now; a level that cannot be built is logged and shown, never fatal.
    void StartPlay();

    static std::string DefaultDataFolder();  // <source>/data

private:
    LevelLibrary levels;
    std::unique_ptr<engine::World> world;
};

}  // namespace content
