#pragma once
#include "engine/scene/SceneObject.h"

namespace effects {

// Shows or hides a frame-rate display by the preference "ShowFps" (0 or 1) and
// flips it, remembered, when the frame-rate key is pressed.
class FpsToggle : public engine::Component {
public:
    engine::ObjRef display;

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace effects
