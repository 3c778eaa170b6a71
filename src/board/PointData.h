#pragma once
#include "engine/scene/Component.h"

namespace board {

// A hole marker on a plane body: one screw is created on it.
class PointData final : public engine::Component {
public:
    bool isIceScrew = false;
};

}  // namespace board
