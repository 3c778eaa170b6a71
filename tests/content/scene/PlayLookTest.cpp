// What a player sees of the play screen's buttons, found in headless pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../board/PlayHarness.h"
#include "content/art/ArtLibrary.h"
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
