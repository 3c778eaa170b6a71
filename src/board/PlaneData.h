#pragma once
#include <vector>

#include "engine/scene/SceneObject.h"

namespace board {

// One plane: the screws that pin it, and its release when they leave.
class PlaneData final : public engine::Component {
public:
    std::vector<engine::ObjRef> screwList;
    engine::ObjRef planeManager;
    engine::ObjRef myGroup;

    void AddScrew(engine::SceneObject& screw) {
        // A plane is pinned by a few screws: room for them at once, not by doubling.
        if (screwList.capacity() == 0) screwList.reserve(4);
        screwList.push_back(screw.Ref());
    }
    void LoseScrew(engine::SceneObject& screw);
    void CheckScrewNum();
    void ConnectScrewBody(engine::SceneObject& screw);
    // The same with the plane's base at hand, as a level build has it for every screw.
    void ConnectScrewBody(engine::SceneObject& screw, engine::SceneObject& base);
    void ConnectAllScrewBody();

protected:
    void OnStart() override;
};

}  // namespace board
