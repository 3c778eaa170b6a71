/*
 * Turns the unscaled frame time into a frame rate on every update, so slowed or paused game time
 * does not distort it.
 */
#include "effects/FpsShow.h"

#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace effects {

void FpsShow::OnUpdate() {
    const float frame = GetWorld().GetTime().unscaledDeltaTime;
    // A frame time of zero would divide by zero, so the previous text stays.
    if (frame <= 0) return;
    // The rate is rounded down: a frame of 0.016 seconds gives 62.5 and shows "FPS:62".
    if (engine::SceneObject* label = Object().Find("FPS"))
        if (auto* text = label->GetComponent<engine::UIText>())
            text->text = "FPS:" + std::to_string(int64_t(std::floor(1.0 / double(frame))));
}

}  // namespace effects
