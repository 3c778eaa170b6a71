/*
 * Closes a box once it holds three screws. AddScrewObj fills the list and CheckBox starts the
 * sound, animation and effects; the messages AniComplete and DestroyBox later ask GameCtrl about a
 * new box for this position and remove this one.
 */
#include "board/BoxData.h"

#include "board/GameCtrl.h"
#include "engine/io/Log.h"
#include "engine/scene/Animator.h"
#include "engine/scene/World.h"

namespace board {

void BoxData::AddScrewObj(engine::SceneObject& screw) {
    screwList.push_back(screw.Ref());
    CheckBox();
}

void BoxData::CheckBox() {
    if (nowScrewNum != 3 || screwList.size() != 3 || closing) return;
    closing = true;
    engine::World& world = GetWorld();
    engine::SceneObject& box = Object();
    world.Instantiate("Prefab/Sound/BoxClose");
    box.GetComponent<engine::Animator>()->Play("BoxCloseUp");
    if (auto* ctrl = gameCtrl.Get()) ctrl->LoseBox(screwList);
    engine::SceneObject& trail = world.Instantiate("Prefab/FX/AddPointFX");
    trail.SetPosition(box.Position());
    world.GetTweens().MovePath(trail, waypoints, {.duration = 0.7f});
    // Once out of the row, the box is missing from GameCtrl's LiveBoxes, so FindScrewBox offers it
    // no more screws; BoardBusy looks for it among the top-level objects instead.
    box.SetParent(nullptr, true);
    world.Instantiate("Prefab/FX/BoxFinishFX").SetPosition(box.Position());
}

void BoxData::AniComplete() {
    engine::Log::Write("boxColor" + std::string(ColorName(NowColor)) + "+++posID" + std::to_string(posID));
    if (auto* ctrl = gameCtrl.Get()) ctrl->CheckNewBox(posID);
}

void BoxData::DestroyBox() { Object().Destroy(); }

bool BoxData::OnMessage(std::string_view message, const std::string&) {
    if (message == "AniComplete") AniComplete();
    else if (message == "DestroyBox") DestroyBox();
    else return false;
    return true;
}

}  // namespace board
