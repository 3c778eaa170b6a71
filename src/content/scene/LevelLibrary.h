#pragma once
#include <map>
#include <string>

#include "content/level/LevelData.h"
#include "engine/scene/SceneObject.h"

namespace content {

// Where "Prefab/Level/N" comes from: data/levels/N.json, or a file named for one
// run (scripted play, level design). Remembers why the last level was refused.
class LevelLibrary {
public:
    explicit LevelLibrary(std::string levelsFolder) : folder(std::move(levelsFolder)) {}

    void SetOverride(int level, std::string path) { overrides[level] = std::move(path); }
    std::string PathOf(int level) const;
    // Loads and checks the level; throws LevelError naming the file and the fault.
    LevelData Load(int level) const;
    const std::string& LastError() const { return lastError; }
    void SetLastError(std::string message) { lastError = std::move(message); }

private:
    std::string folder;
    std::map<int, std::string> overrides;
    std::string lastError;
};

// Builds the level tree of a level's data and prepares it as stored levels are.
engine::SceneObject& BuildLevel(engine::World& world, const LevelData& level);

}  // namespace content
