// Every picture the play scene and its templates name resolves to generated art.
#include <gtest/gtest.h>

#include <set>

#include "../../board/PlayHarness.h"
#include "content/art/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"

namespace {
// Gathers the sprite names used by the renderers, images and particle systems under each top-level
// object. An empty name is left out, so a component with no picture set is not reported, and a
// name used many times is kept once.
std::set<std::string> SpritePathsIn(engine::World& world) {
    std::set<std::string> paths;
    for (auto* top : world.TopLevelObjects()) {
        for (auto* s : top->GetComponentsInChildren<engine::SpriteRenderer>())
            if (!s->sprite.empty()) paths.insert(s->sprite);
        for (auto* i : top->GetComponentsInChildren<engine::UIImage>())
            if (!i->sprite.empty()) paths.insert(i->sprite);
        for (auto* p : top->GetComponentsInChildren<engine::ParticleSystem>())
            if (!p->sprite.empty()) paths.insert(p->sprite);
    }
    return paths;
}
}  // namespace

TEST(ResourcePaths, EverySpriteOfThePlaySceneAndItsTemplatesExists) {
    std::set<std::string> missing;
    // Skins 0 to 5 each get a run of their own. The skin is set before the reload, so whatever
    // reads skinID while the scene is built sees this one.
    for (int skin = 0; skin < 6; ++skin) {
        BoardRun run(std::string(SCREW_TEST_DIR) + "/../data/levels/4.json", 4);
        game::GlobalManager::Instance().skinID = skin;
        engine::World& world = run.World();
        world.ReloadScene();
        run.Do("wait 1");
        // The scan below reads only what is in the world, so the templates must be instantiated
        // before it.
        for (const char* path : {"Prefab/FX/ClickFX", "Prefab/FX/IceBreakFX", "Prefab/FX/AddPointFX",
                                 "Prefab/FX/BoxFinishFX", "Prefab/FX/ProgressFX", "Prefab/Guide/Guide",
                                 "Prefab/UI/Win_Massage", "Prefab/UI/Warning_Massage", "Prefab/UI/EndUI",
                                 "Prefab/OutPoint/OutPoint"})
            world.Instantiate(path);
        for (int level = 1; level <= 100; ++level)
            EXPECT_TRUE(content::ArtLibrary::HasSprite("Texture/UI/Collect/" + std::to_string(level)));
        EXPECT_TRUE(content::ArtLibrary::HasSprite("Texture/UI/AddOutPoint-Gray"));
        for (auto& path : SpritePathsIn(world))
            if (!content::ArtLibrary::HasSprite(path)) missing.insert(path);
        // Every colour's screw and box pictures, in this skin.
        for (const char* c : {"Red", "Green", "Blue", "Orange", "Pink", "Purple", "Yellow", "LightBlue", "LightGreen", "Gray"}) {
            // For skin 2 and Red this gives, among others, Texture/Screw/Cross/2/Red-Cross and
            // Texture/Box/2/Red-Cover, while the Cover-1 picture is taken from folder 0 whatever
            // the skin.
            const std::string s = std::to_string(skin), name = c;
            for (const std::string& path :
                 {"Texture/Screw/" + name, "Texture/Screw/Cross/" + s + "/" + name + "-Cross",
                  "Texture/Screw/" + name + "-Bottom", "Texture/Box/" + s + "/" + name,
                  "Texture/Box/0/" + name + "-Cover-1", "Texture/Box/" + s + "/" + name + "-Cover-2",
                  "Texture/Box/" + s + "/" + name + "-Cover"})
                if (!content::ArtLibrary::HasSprite(path)) missing.insert(path);
        }
    }
    // The gaps of all six skins are gathered first and listed in one failure. The lambda after <<
    // runs only when the expectation fails.
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string list;
        for (auto& m : missing) list += m + "\n";
        return list;
    }();
}
