/*
 * Keeps a plane pinned while screws hold it and frees its body as they leave. Each loss shortens
 * the list, may lift the body's constraints and, once the list is empty, is passed up to the group
 * and then the manager. Both are looked up through the parents in OnStart, so until then an
 * emptied plane reports to neither. Hinges are tied to the body on the plane's Base.
 */
#include "board/PlaneData.h"

#include "board/GroupData.h"
#include "board/PlaneManager.h"
#include "engine/physics/Physics.h"

namespace board {

void PlaneData::OnStart() {
    myGroup = Object().Parent() ? Object().Parent()->Ref() : engine::ObjRef();
    planeManager = Object().Parent() && Object().Parent()->Parent() ? Object().Parent()->Parent()->Ref() : engine::ObjRef();
}

void PlaneData::LoseScrew(engine::SceneObject& screw) {
    std::erase(screwList, engine::ObjRef(screw.Ref()));
    auto* body = Object().Require("Base").GetComponent<engine::Rigidbody2D>();
    // One pin left: the plane swings on it; none: it falls.
    if (screwList.size() <= 1) body->SetConstraints(engine::Constraints::None);
    CheckScrewNum();
}

void PlaneData::CheckScrewNum() {
    if (!screwList.empty()) return;
    auto* group = myGroup.Get();
    if (!group) return;
    // The group drops the plane first, so CheckGroup sees the updated planeList.
    group->GetComponent<GroupData>()->LosePlane(Object());
    if (auto* manager = planeManager.Get()) manager->GetComponent<PlaneManager>()->CheckGroup(*group);
}

void PlaneData::ConnectScrewBody(engine::SceneObject& screw) { ConnectScrewBody(screw, Object().Require("Base")); }

void PlaneData::ConnectScrewBody(engine::SceneObject& screw, engine::SceneObject& base) {
    auto* body = base.GetComponent<engine::Rigidbody2D>();
    if (auto* hinge = screw.GetComponent<engine::HingeJoint2D>()) hinge->SetConnectedBody(body->WeakSelf<engine::Rigidbody2D>());
}

void PlaneData::ConnectAllScrewBody() {
    for (auto& ref : screwList)
        if (auto* screw = ref.Get()) ConnectScrewBody(*screw);
}

}  // namespace board
