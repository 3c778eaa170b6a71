#pragma once
#include <vector>

#include "engine/scene/SceneObject.h"

namespace board {

// A path authored on a box position: points relative to the position, read in world space.
class PathData : public engine::Component {
public:
    std::vector<engine::Vec3> localPoints;
    std::vector<engine::Vec3> WorldPoints() const {
        std::vector<engine::Vec3> out;
        const auto pose = Object().WorldPose();
        for (auto p : localPoints) out.push_back(pose.Apply(p));
        return out;
    }
};

}  // namespace board
