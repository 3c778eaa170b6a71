#pragma once
#include "engine/scene/Component.h"

namespace board {

// The catcher below the board: removes fallen planes, and their group with the last one.
class DestroyPlane : public engine::Component {
protected:
    void OnContactBegin(engine::SceneObject& other) override;
};

}  // namespace board
