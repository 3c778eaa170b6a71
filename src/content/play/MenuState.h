#pragma once
#include <nlohmann/json.hpp>

#include "engine/scene/World.h"

namespace content {

// The main menu as one JSON object: what scripted play prints for `state` there.
nlohmann::json MenuStateJson(engine::World& world);

// The state of whichever scene runs: the menu's, or the board's.
nlohmann::json SceneStateJson(engine::World& world);

}  // namespace content
