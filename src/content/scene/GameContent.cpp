/*
 * Registers the shared plane material, the object templates and the game, main and start scenes by
 * name, so that later loads find them.
 */
#include "content/scene/GameContent.h"

#include "engine/render/Material.h"

namespace content {

void RegisterGameContent(engine::World& world, LevelLibrary& levels) {
    engine::Material plane("Material/PlaneMat");
    plane.SetColor("_Color", {1, 1, 1, 1});
    plane.SetFloat("_Brightness", 1.35f);  // the look of a shown layer at rest
    plane.SetFloat("_Value", 0);
    plane.SetFloat("_DissSize", 0);
    engine::MaterialLibrary::Register("Material/PlaneMat", plane);

    RegisterBoardTemplates(world, levels);
    RegisterEffectTemplates(world);
    RegisterInterfaceTemplates(world);
    // The scene builder keeps a reference to the library, which must therefore outlive the scene's
    // registration.
    world.RegisterScene("GameScene", [&levels](engine::World& w) { BuildGameScene(w, levels); });
    RegisterMainScene(world);
    world.RegisterScene(kStartScene, BuildStartScene);
}

}  // namespace content
