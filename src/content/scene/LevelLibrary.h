#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/level/LevelData.h"
#include "engine/io/Resources.h"
#include "engine/scene/SceneObject.h"

namespace content {

// Where "Prefab/Level/N" comes from: "levels/N.json" of the shipped data (a
// folder or an APK's assets), a levels folder of its own, or a file named for
// one run (scripted play, level design). Remembers why the last level was refused.
class LevelLibrary {
public:
    // The levels in `folder` of the shipped data.
    explicit LevelLibrary(std::shared_ptr<const engine::ResourceSource> data, std::string dataFolder = "levels")
        : source(std::move(data)), folder(std::move(dataFolder)) {}
    // The levels in a folder of files.
    explicit LevelLibrary(const std::string& levelsFolder)
        : LevelLibrary(std::make_shared<engine::FolderResources>(levelsFolder), "") {}

    void SetOverride(int level, std::string path) { overrides[level] = std::move(path); }
    std::string PathOf(int level) const;
    // Loads and checks the level; throws LevelError naming the file and the fault.
    // The answer is kept until the next Load.
    const LevelData& Load(int level) const;
    const std::string& LastError() const { return lastError; }
    void SetLastError(std::string message) { lastError = std::move(message); }

private:
    // The level read last, by its file and the text it had then.
    struct Parsed {
        std::string path;
        std::string text;
        LevelData data;
    };

    std::string EntryOf(int level) const;

    std::shared_ptr<const engine::ResourceSource> source;
    std::string folder;
    std::map<int, std::string> overrides;
    std::string lastError;
    mutable std::optional<Parsed> last;
    mutable std::string reading;  // the text of the last read, its room kept for the next
};

// Builds the level tree of a level's data and prepares it as stored levels are.
engine::SceneObject& BuildLevel(engine::World& world, const LevelData& level);

}  // namespace content
