#pragma once
#include "engine/scene/World.h"

namespace playui {
class GameUI;
}

namespace content {

// The play screen's interface under the canvas: caption, progress, item and
// unlock buttons, options, restart and back, and the result windows. The
// advert object carries the SdkUI and SdkManager the buttons pay through.
playui::GameUI& BuildPlayHud(engine::World& w, engine::SceneObject& canvas, engine::SceneObject& advert);

}  // namespace content
