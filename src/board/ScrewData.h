#pragma once
#include <array>
#include <optional>
#include <vector>

#include "board/ColorState.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Collider2D;
}

namespace board {

enum class MoveType : int32_t { Normal = 0, OutScrew = 1, BackUpScrew = 2 };

// One screw: whether it may be tapped, its journey through queued legs (lift,
// flight, landing, arrival), its draw orders and its ice.
class ScrewData final : public UnitData {
public:
    bool isMove = false;
    bool startAction = false;
    float moveTime = 0.15f;
    int32_t iceTime = 0;
    std::vector<engine::ObjRef> allColliderObj;
    std::vector<engine::ObjRef> moveTargetList;
    engine::ObjRef gameCtrl;
    // The drawn parts "Screw", "Screw/Cross" and "Bottom", handed over by the
    // template that builds the screw: a level build orders and colours every
    // screw's parts, and looking each up by name cost more than that work.
    engine::ObjRef head, cross, bottom;
    // Those parts in that order; a part that has left the scene reads as null.
    std::array<engine::SceneObject*, 3> DrawnParts() const { return {head.Get(), cross.Get(), bottom.Get()}; }
    MoveType nowMoveType = MoveType::Normal;

    static constexpr float kSampleRadius = 0.4f;

    ScrewData();
    // The screw leaves the scene once it has come to rest.
    void DestroyOnceStill();
    void StartMove(engine::SceneObject& target);
    void MoveScrew();
    void PlayMoveDownSound();
    void MoveOver();
    void ChangeScrewOrder(int order);
    bool CanMove() const;
    // CanMove, looking again at what overlaps the screw now when the kept sample
    // says it is covered: the look a tap takes, kept as the new sample.
    bool CanMoveOnSecondLook();
    // The same look without keeping it, for those who only ask.
    bool UncoveredNow() const;
    void BeIceScrew();
    void MinusIceTime();
    bool IsIce() const { return iceTime > 0; }

protected:
    void OnUpdate() override;
    void OnContactBegin(engine::SceneObject& other) override;
    void OnContactEnd(engine::SceneObject& other) override;
    bool OnMessage(std::string_view message, const std::string& argument) override;

private:
    void PrepareMove(engine::SceneObject& target);
    void MoveAction();
    void RefreshContactSample();
    void TakeContactSample();
    std::vector<engine::Collider2D*> Overlapping() const;  // every shape within the sample's ring now
    std::optional<int> PlateLayer() const;  // the collision layer of its plate's base; none off a plate
    void SetHinge(bool on);
    void CheckGameLose();
    engine::SceneObject* FrontTarget();  // drops targets that no longer exist
    void PopFrontTarget();

    bool isBeDestroy = false;
    uint64_t sampledInDispatch = 0;  // the contact dispatch whose overlaps allColliderObj holds
};

// Whether an object's name contains a marker ("Plane", "Box", "OutPoint", "Base").
inline bool NameHas(const engine::SceneObject* o, std::string_view marker) {
    return o && o->Name().find(marker) != std::string::npos;
}

}  // namespace board
