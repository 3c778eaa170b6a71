#pragma once
#include <nlohmann/json.hpp>

#include "engine/scene/World.h"

namespace content {

// The play scene as one JSON object: what scripted play prints for `state`.
nlohmann::json BoardStateJson(engine::World& world);

}  // namespace content
