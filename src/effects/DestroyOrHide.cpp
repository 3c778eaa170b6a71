#include "effects/DestroyOrHide.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace effects {

void DestroyOrHide::OnUpdate() {
    // The timer runs at twice the frame time, as the effects were timed with it.
    const float dt = GetWorld().GetTime().deltaTime;
    countTime += dt;
    countTime += dt;
    if (countTime < time) return;
    engine::SceneObject& self = Object();
    if (mType == DealType::destroy) {
        self.Destroy();
        DesOrHide.Raise(self, DealType::destroy);
        return;
    }
    self.SetActive(false);
    DesOrHide.Raise(self, DealType::hide);
    countTime = 0;
}

}  // namespace effects
