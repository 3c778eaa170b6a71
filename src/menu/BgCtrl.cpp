#include "menu/BgCtrl.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "menu/BackgroundInk.h"
#include "state/GlobalManager.h"

namespace menu {

engine::Color BgCtrl::PlainColour(int32_t background) const {
    if (const engine::SceneObject* window = setBgUI.Get())
        if (auto* swatch = window->Find("Window/PureBgGroup/" + std::to_string(background)))
            if (auto* image = swatch->GetComponent<engine::UIImage>()) return image->color;
    if (background >= 0 && background <= kLastPlainBackground) return kPlainBackgroundColours[size_t(background)];
    return {1, 1, 1, 1};
}

void BgCtrl::ChangeBG() {
    ShowBackground();
    // The texts that lie on the background take the ink it asks for; a choice is
    // rare, so they are found when it is made. At the start each text looks itself.
    for (engine::SceneObject* top : GetWorld().TopLevelObjects())
        for (BackgroundInk* ink : top->GetComponentsInChildren<BackgroundInk>()) ink->Follow();
}

void BgCtrl::ShowBackground() {
    auto* sprite = Object().GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    const int32_t background = game::GlobalManager::Instance().bgID;
    if (background <= kLastPlainBackground) {
        if (sprite->sprite != "Texture/BackGround/0") sprite->sprite = "Texture/BackGround/0";
        sprite->color = PlainColour(background);
    } else {
        sprite->color = {1, 1, 1, 1};
        sprite->sprite = "Texture/BackGround/" + std::to_string(background);
    }
}

}  // namespace menu
