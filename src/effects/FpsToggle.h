#pragma once
#include <functional>

#include "engine/scene/SceneObject.h"

namespace effects {

// Shows or hides a frame-rate display by the preference "ShowFps" (0 or 1) and
// flips it, remembered, when the frame-rate key is pressed.
class FpsToggle : public engine::Component {
public:
    engine::ObjRef display;
    // Builds the display's parts the first time it is shown: most runs never show it.
    std::function<void(engine::SceneObject& display)> buildDisplay;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(engine::SceneObject& shown, bool on);
};

}  // namespace effects
