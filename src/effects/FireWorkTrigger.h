#pragma once
#include <string>
#include <string_view>

#include "engine/scene/SceneObject.h"

namespace effects {

// Sets off fireworks where fireWorkPos is; an animation of its object calls it.
class FireWorkTrigger : public engine::Component {
public:
    engine::ObjRef fireWorkPos;

    void CreateFireWork();

protected:
    bool OnMessage(std::string_view message, const std::string& argument) override;
};

}  // namespace effects
