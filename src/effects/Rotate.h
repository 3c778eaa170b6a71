#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace effects {

// A spinner: turns its object 100 degrees a second about the vertical axis.
class Rotate : public engine::Component {
public:
    engine::Vec3 angle;  // the current Euler angles, degrees

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace effects
