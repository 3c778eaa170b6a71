#pragma once
#include "engine/scene/Component.h"
#include "state/Event.h"

namespace effects {

enum class DealType : int32_t { destroy = 0, hide = 1 };

// A timer that removes or hides its object: sound and effect objects tidy themselves with it.
class DestroyOrHide : public engine::Component {
public:
    float time = 1;
    float countTime = 0;
    DealType mType = DealType::destroy;
    game::Event<engine::SceneObject&, DealType> DesOrHide;

    void ResetTime() {
        if (mType == DealType::hide) countTime = 0;
    }

protected:
    void OnUpdate() override;
};

}  // namespace effects
