// What a player sees of the menu's windows, found in headless pictures.
#include <gtest/gtest.h>

#include "content/art/ArtLibrary.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "menu/MenuHarness.h"

namespace {
const std::string kCards = "Win_MySkin/Window/Scroll View/Viewport/Content/";

engine::Image Picture(menutest::MenuRun& run) {
    engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
    renderer.Render(run.World());
    return renderer.Capture();
}

// No time service answers these runs: its warning would cover the window looked at.
void CloseWarnings(menutest::MenuRun& run) {
    for (engine::SceneObject* child : run.Menu().Children())
        if (child->Name().starts_with("Warning_Massage")) child->SetActive(false);
}
}  // namespace

TEST(MenuLook, ALockedSkinCardShowsNothingOfItsUseText) {
    menutest::MenuRun run;  // level 1: skins 1 to 5 locked
    run.Press("Bottom_ButtonGroup/Button_Skin");
    run.Do("wait 1");
    CloseWarnings(run);
    ASSERT_TRUE(run.Part(kCards + "Skin-1/NoGet").ActiveSelf()) << "a card not in use keeps its use text";
    const engine::Image shown = Picture(run);
    for (int skin = 1; skin <= 5; ++skin) run.Part(kCards + "Skin-" + std::to_string(skin) + "/NoGet").SetActive(false);
    EXPECT_TRUE(shown.rgba == Picture(run).rgba) << "the use text shows through a lock";
}

// The wheel has no panel of its own: the screen it stands on must hide the menu, or
// the start button reads as a second button between the spin counter and the spin button.
TEST(MenuLook, NothingOfTheMenuShowsThroughTheWheelWindow) {
    menutest::MenuRun run;
    run.Press("Top_ButtonGroup/Button_TurnTable");
    run.Do("wait 1");
    CloseWarnings(run);
    const engine::Image shown = Picture(run);
    run.Part("Button_Start").SetActive(false);
    EXPECT_TRUE(shown.rgba == Picture(run).rgba) << "the start button shows through the wheel window";
}
