#pragma once
#include "engine/scene/World.h"

namespace playui {
class GameUI;
}

namespace content {

// The play screen's interface under the canvas: caption, progress, item and
// unlock buttons, options, restart and back, and the result windows, which are
// built when first opened. The advert object carries the SdkUI and SdkManager the
// buttons pay through; the background window chooses the picture of `background`.
playui::GameUI& BuildPlayHud(engine::World& w, engine::SceneObject& canvas, engine::SceneObject& advert,
                             engine::SceneObject& background);

}  // namespace content
