#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace effects {

// A chaser light: one child lit at a time, the light walking through the
// children in order, 0.2 seconds a step. Needs at least two children.
class LightBallCtrl : public engine::Component {
public:
    int32_t i = 1;  // the next child to light

protected:
    void OnStart() override;

private:
    engine::Task Chase();
};

}  // namespace effects
