#pragma once
#include "engine/scene/Component.h"

namespace effects {

// Shows the frame rate in its child "FPS": "FPS:" and the whole frames a second.
class FpsShow : public engine::Component {
protected:
    void OnUpdate() override;
};

}  // namespace effects
