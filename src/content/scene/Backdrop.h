#pragma once
#include "engine/scene/World.h"

namespace content {

// What every scene stands on: the camera, the background sprite drawn by BgCtrl in
// the chosen background, and the background music. Returns the background object.
engine::SceneObject& BuildBackdrop(engine::World& w);

}  // namespace content
