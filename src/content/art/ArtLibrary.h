#pragma once
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/level/LevelData.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteSource.h"
#include "engine/scene/Math.h"

// Every picture the game loads from "Texture/…", drawn by code on first use.
namespace content {

enum class SpriteUnits {
    World,            // board sprites: designSize is in world units
    ReferencePixels,  // interface sprites: designSize is in pixels of the 1080 x 1920 reference screen
};

struct SpriteInfo {
    int pixelWidth = 0;
    int pixelHeight = 0;
    engine::Vec2 designSize;  // the size the sprite is drawn for, in `units`
    SpriteUnits units = SpriteUnits::World;
    // For nine-slice images: the width in pixels of the fixed border on every
    // side (the middle stretches). 0 for a plain sprite.
    int sliceBorder = 0;
};

// Serves the renderer directly as its sprite source. A picture asked to be made
// ahead (Prepare) is painted on a worker, one at a time, so that the frames that
// wait for it do not.
class ArtLibrary : public engine::SpriteSource {
public:
    // Gives the level whose picture is "Texture/UI/Collect/" + number, or none
    // when that level is not available; a stand-in drawing is used then.
    using LevelSource = std::function<std::optional<LevelData>(int levelNumber)>;

    explicit ArtLibrary(LevelSource levels = nullptr);

    // Every supported resource path, sorted; for the preloader and the tests.
    static const std::vector<std::string>& SpritePaths();
    static bool HasSprite(const std::string& path);
    static std::optional<SpriteInfo> GetSpriteInfo(const std::string& path);

    // The picture at `path`, drawn once and then served from the cache; none
    // for a path the library does not know.
    std::optional<engine::Image> GenerateSprite(const std::string& path);

    // The same cached picture without a copy; null for an unknown path. Waits for
    // a picture still being made.
    std::shared_ptr<const engine::Image> Sprite(const std::string& path) override;
    bool Prepare(const std::string& path) override;
    int SliceBorder(const std::string& path) override;

private:
    // The painting of the picture at `path`, with all it reads from outside (the
    // level) fetched now; null for an unknown path.
    std::function<engine::Image()> Job(const std::string& path) const;
    // Takes the picture being made into the cache, waiting for it if need be.
    void KeepMade();

    LevelSource levels;
    std::unordered_map<std::string, std::shared_ptr<const engine::Image>> cache;
    // The picture being made on a worker; a library going away waits for it (it
    // reads nothing of the library).
    struct Making {
        std::string path;
        std::future<engine::Image> image;
    };
    std::optional<Making> making;
};

// A small drawing of a level's planes, layer over layer, as the level
// pictures show them (256 x 256 pixels).
engine::Image GenerateLevelPicture(const LevelData& level);

}  // namespace content
