#pragma once
#include <string_view>

#include "engine/scene/SceneObject.h"

namespace menu {

// The weekly task window: task rows, the three-segment points bar, the chests at
// 30, 60 and 100 points and the time left to the weekly reset.
class WeeklyTaskUI : public engine::Component {
public:
    engine::ObjRef mainUIObj;

    void RefreshTask();
    // Bound to a chest's "Close" button: the chest is the pressed button's parent.
    void ClickAward();
    void ClickAward(engine::SceneObject& pressedButton);

private:
    engine::Task OpenGetAward(engine::ObjRef awardObj);
    void MakeReady(engine::SceneObject& chest);
    engine::SceneObject& Part(std::string_view path) const;
};

}  // namespace menu
