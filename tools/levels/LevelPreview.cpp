/*
 * Builds a level in a throwaway engine world, either just to step it or to draw it. Both ways
 * register the game content before building and step the world once afterwards. WritePreview then
 * shows all planes, renders off screen and passes the picture through Shrunk before writing the
 * PNG.
 */
#include "LevelPreview.h"

#include "board/PlaneManager.h"
#include "content/art/ArtLibrary.h"
#include "content/scene/GameContent.h"
#include "engine/io/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/sdl/ImageFile.h"
#include "engine/sdl/OffscreenRenderer.h"

namespace levels {
namespace {
constexpr int kThumbnailFactor = 3;
// The plates' colours are drawn by lot as the level starts; a fixed draw gives a
// level the same thumbnail, byte for byte, every time it is drawn.
constexpr uint64_t kPreviewSeed = 1;
}

// Returns nothing: a failure shows only as an exception, which passes through to the caller.
void BuildAndStep(const content::LevelData& level) {
    engine::World world;
    content::LevelLibrary unused("");
    content::RegisterGameContent(world, unused);
    content::BuildLevel(world, level);
    world.Step();
}

void WritePreview(const content::LevelData& level, const std::string& png) {
    // Must come before BuildLevel, or the colours would depend on earlier draws.
    engine::Random::Seed(kPreviewSeed);
    engine::World world;
    content::LevelLibrary unused("");
    content::RegisterGameContent(world, unused);
    world.CreateObject("Camera").AddComponent<engine::Camera>();
    engine::SceneObject& root = content::BuildLevel(world, level);
    world.Step();
    root.GetComponent<board::PlaneManager>()->ShowAllPlane();
    engine::sdl::OffscreenRenderer picture(540, 960, {std::make_shared<content::ArtLibrary>()});
    picture.Render(world);
    engine::sdl::WritePng(Shrunk(picture.Capture(), kThumbnailFactor), png);
}

// Sizes round down, so leftover pixels at the right and bottom edges are dropped; factor must be
// at least 1.
engine::Image Shrunk(const engine::Image& image, int factor) {
    engine::Image small(image.width / factor, image.height / factor);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int channel = 0; channel < 4; ++channel) {
                // Wider than a channel's byte, since nine pixels can sum to 2295.
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) sum += image.Pixel(x * factor + dx, y * factor + dy)[channel];
                small.Pixel(x, y)[channel] = uint8_t(sum / (factor * factor));
            }
    return small;
}

}  // namespace levels
