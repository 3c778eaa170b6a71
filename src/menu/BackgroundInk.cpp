/*
 * Recolours a text whenever the stored background turns from light to dark or back, and does
 * nothing on a repeated look.
 */
#include "menu/BackgroundInk.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UI.h"
#include "menu/BgCtrl.h"
#include "state/GlobalManager.h"

namespace menu {

void BackgroundInk::Follow() {
    auto* text = Object().GetComponent<engine::UIText>();
    const bool dark = IsDarkBackground(game::GlobalManager::Instance().bgID);
    if (!text || shownDark == dark) return;
    // Must be read before the colour is first overwritten below.
    if (!onLight) onLight = text->color;
    const engine::Color ink = dark ? onDark : *onLight;
    // The text's own fade stays as it is.
    text->color = {ink.r, ink.g, ink.b, text->color.a};
    shownDark = dark;
}

}  // namespace menu
