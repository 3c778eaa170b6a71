#pragma once
#include "engine/scene/SceneObject.h"

namespace board {

// A holding slot for a screw that found no box.
class OutPointData : public engine::Component {
public:
    engine::ObjRef screwObj;  // assigned screw (set before it arrives), or none
    void MoveOutMyScrew() { screwObj.Reset(); }
};

}  // namespace board
