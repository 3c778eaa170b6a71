#pragma once
#include <vector>

#include "engine/scene/SceneObject.h"

namespace board {

// One layer of the level: its planes that still hold a screw, and its colour.
class GroupData final : public engine::Component {
public:
    std::vector<engine::ObjRef> planeList;
    int32_t colorID = 0;

    void AddPlane(engine::SceneObject& plane) { planeList.push_back(plane.Ref()); }
    void LosePlane(engine::SceneObject& plane) { std::erase(planeList, engine::ObjRef(plane.Ref())); }
};

}  // namespace board
