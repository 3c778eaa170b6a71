#include "LevelPreview.h"

#include "board/PlaneManager.h"
#include "content/art/ArtLibrary.h"
#include "content/scene/GameContent.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/sdl/OffscreenRenderer.h"

namespace levels {

void BuildAndStep(const content::LevelData& level) {
    engine::World world;
    content::LevelLibrary unused("");
    content::RegisterGameContent(world, unused);
    content::BuildLevel(world, level);
    world.Step();
}

void WritePreview(const content::LevelData& level, const std::string& png) {
    engine::World world;
    content::LevelLibrary unused("");
    content::RegisterGameContent(world, unused);
    world.CreateObject("Camera").AddComponent<engine::Camera>();
    engine::SceneObject& root = content::BuildLevel(world, level);
    world.Step();
    root.GetComponent<board::PlaneManager>()->ShowAllPlane();
    engine::sdl::OffscreenRenderer picture(540, 960, {std::make_shared<content::ArtLibrary>()});
    picture.Render(world);
    picture.WritePng(png);
}

}  // namespace levels
