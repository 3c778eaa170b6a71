// What a player sees of the play screen's buttons, found in headless pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../board/PlayHarness.h"
#include "content/art/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/ui/UI.h"

namespace {
constexpr const char* kAddSlot = "Canvas/GameUI/Bottom_ButtonGroup/Item_AddOutPoint";

bool Green(const uint8_t* p) { return p[1] > p[0] + 50 && p[1] > p[2] + 50; }
}  // namespace

// The add-slot button's icon is a slot with a green plus; its stock badge and, with
// no stock, its video marker sit on the button's corner. Neither may hide the plus.
TEST(PlayLook, TheAddSlotPlusStaysInSightBesideItsBadgeAndVideoMarker) {
    struct Case {
        int stock;
        const char* marker;
    };
    for (const Case c : {Case{2, "ItemNum"}, Case{0, "Video"}}) {
        SCOPED_TRACE(c.marker);
        BoardRun run(std::string(SCREW_TEST_DIR) + "/../data/levels/5.json", 5);
        game::GlobalManager::Instance().addOutPointNum = c.stock;
        run.World().ReloadScene();
        run.Do("wait 1");
        engine::SceneObject& marker = run.World().Find(kAddSlot)->Require(c.marker);
        ASSERT_TRUE(marker.ActiveSelf());
        engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
        renderer.Render(run.World());
        const engine::Image shown = renderer.Capture();
        marker.SetActive(false);
        renderer.Render(run.World());
        const engine::Image bare = renderer.Capture();
        const engine::Rect button = run.World().Find(kAddSlot)->GetComponent<engine::RectTransform>()->ScreenRect();
        int plus = 0, covered = 0;
        for (int y = std::max(0, int(button.y)); y < std::min(bare.height, int(button.y + button.height)); ++y)
            for (int x = std::max(0, int(button.x)); x < std::min(bare.width, int(button.x + button.width)); ++x) {
                if (!Green(bare.Pixel(x, y))) continue;
                ++plus;
                covered += !std::equal(bare.Pixel(x, y), bare.Pixel(x, y) + 3, shown.Pixel(x, y));
            }
        ASSERT_GT(plus, 100) << "the plus is found in the icon";
        EXPECT_LT(covered, plus / 10) << covered << " of the plus's " << plus << " pixels covered";
    }
}

// Past the last level the end screen celebrates with fireworks as it opens. Their
// sparks may fly about the window, never over its title.
TEST(PlayLook, TheEndScreenFireworksLeaveItsTitleReadable) {
    BoardRun run(std::string(SCREW_TEST_DIR) + "/../data/levels/5.json", 5);
    game::GlobalManager::Instance().nowLevel = game::GlobalManager::Instance().maxLevel + 1;
    run.World().ReloadScene();
    run.Do("wait 0.6");  // the first burst, at its brightest
    engine::SceneObject& end = *run.World().Find("Canvas/GameUI/EndUI");
    const auto sparks = end.GetComponentsInChildren<engine::ParticleSystem>(false);
    ASSERT_FALSE(sparks.empty()) << "a firework is going off";
    engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
    renderer.Render(run.World());
    const engine::Image shown = renderer.Capture();
    for (engine::ParticleSystem* p : sparks) p->Object().SetActive(false);
    renderer.Render(run.World());
    const engine::Image bare = renderer.Capture();
    EXPECT_FALSE(shown.rgba == bare.rgba) << "the sparks show on the screen";
    const engine::Rect title = end.Require("Window/Title").GetComponent<engine::RectTransform>()->ScreenRect();
    int covered = 0;
    for (int y = std::max(0, int(title.y)); y < std::min(bare.height, int(title.y + title.height)); ++y)
        for (int x = std::max(0, int(title.x)); x < std::min(bare.width, int(title.x + title.width)); ++x)
            covered += !std::equal(bare.Pixel(x, y), bare.Pixel(x, y) + 3, shown.Pixel(x, y));
    EXPECT_EQ(covered, 0) << "pixels of the title under sparks";
}
