/*
 * Keeps a screw count and a screw list that are raised by separate calls; the box closes only when
 * both stand at three.
 */
#pragma once
#include <vector>

#include "board/ColorState.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace board {

class GameCtrl;

// A three-slot box of one colour on a box position.
class BoxData : public UnitData {
public:
    engine::Handle<GameCtrl> gameCtrl;
    int32_t nowScrewNum = 0;
    std::vector<engine::ObjRef> screwList;
    int32_t posID = 0;
    std::vector<engine::Vec3> waypoints;

    void AddScrewNum() { ++nowScrewNum; }
    void AddScrewObj(engine::SceneObject& screw);
    void AniComplete();
    void DestroyBox();
    bool Closing() const { return closing; }

protected:
    bool OnMessage(std::string_view message, const std::string& argument) override;

private:
    void CheckBox();
    // Set by CheckBox and not cleared again, so a box closes only once.
    bool closing = false;
};

}  // namespace board
