#include "board/ScrewData.h"

#include <algorithm>

#include "board/BoxData.h"
#include "board/GameCtrl.h"
#include "board/PlaneData.h"
#include "engine/io/Haptics.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Animator.h"
#include "engine/scene/World.h"
#include "state/GlobalManager.h"

namespace board {
using engine::SceneObject;

namespace {
void SetOrder(SceneObject* o, int order) {
    if (!o) return;
    if (auto* s = o->GetComponent<engine::SpriteRenderer>()) s->sortingOrder = order;
    if (auto* p = o->GetComponent<engine::ParticleSystem>()) p->sortingOrder = order;
}

// A plate's base on a layer above `layer` (a smaller number is higher on the board).
bool CoversLayer(const SceneObject* o, int layer) { return o && o->Layer() < layer && NameHas(o, "Base"); }

int OrderOf(const SceneObject* o) {
    auto* s = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
    return s ? s->sortingOrder : 0;
}
}  // namespace

// ---- contacts and blocking -------------------------------------------------------

void ScrewData::OnContactBegin(SceneObject&) { RefreshContactSample(); }
void ScrewData::OnContactEnd(SceneObject&) { RefreshContactSample(); }

void ScrewData::RefreshContactSample() {
    // A screw in many contacts hears of all of them in one dispatch: one look suffices.
    const uint64_t dispatch = GetWorld().Physics().DispatchNumber();
    if (dispatch == sampledInDispatch) return;
    sampledInDispatch = dispatch;
    TakeContactSample();
}

std::vector<engine::Collider2D*> ScrewData::Overlapping() const {
    return GetWorld().Physics().OverlapCircle(Object().Position().XY(), kSampleRadius);
}

void ScrewData::TakeContactSample() {
    GetWorld().Physics().OverlapCircleObjects(Object().Position().XY(), kSampleRadius, allColliderObj);
}

std::optional<int> ScrewData::PlateLayer() const {
    SceneObject* parent = Object().Parent();
    if (!NameHas(parent, "Plane")) return std::nullopt;
    SceneObject* base = parent->Find("Base");
    if (!base) return std::nullopt;
    return base->Layer();
}

bool ScrewData::CanMove() const {
    const auto layer = PlateLayer();
    return !layer || std::none_of(allColliderObj.begin(), allColliderObj.end(),
                                  [&](const engine::ObjRef& o) { return CoversLayer(o.Get(), *layer); });
}

// The sample's ring is wider than the screw's own circle, whose contacts alone
// renew it: a plate that swings out of the ring without ever touching the circle
// leaves the screw covered by nothing for good. A tap the kept sample refuses
// therefore looks again, which costs a query only on refused taps.
bool ScrewData::CanMoveOnSecondLook() {
    if (CanMove()) return true;
    TakeContactSample();
    return CanMove();
}

bool ScrewData::UncoveredNow() const {
    if (CanMove()) return true;
    const int layer = *PlateLayer();
    const auto overlapping = Overlapping();
    return std::none_of(overlapping.begin(), overlapping.end(),
                        [&](const engine::Collider2D* c) { return CoversLayer(&c->Object(), layer); });
}

// ---- the journey ---------------------------------------------------------------

SceneObject* ScrewData::FrontTarget() {
    while (!moveTargetList.empty()) {
        if (SceneObject* t = moveTargetList.front().Get()) return t;
        moveTargetList.erase(moveTargetList.begin());
    }
    return nullptr;
}

void ScrewData::PopFrontTarget() {
    if (!moveTargetList.empty()) moveTargetList.erase(moveTargetList.begin());
}

void ScrewData::StartMove(SceneObject& target) {
    moveTargetList.push_back(target.Ref());
    GetWorld().Instantiate("Prefab/Sound/ScrewUp");
    if (game::GlobalManager::Instance().GetShake() == 1) engine::Haptics::Pulse();
    if (moveTargetList.size() == 1) PrepareMove(target);
}

void ScrewData::PrepareMove(SceneObject& target) {
    SceneObject& self = Object();
    // A screw continuing from the backup group into a box hurries: the box has
    // already counted it.
    if (self.Parent() && NameHas(&self.Root(), "BackUpScrewGroup") && NameHas(&target.Root(), "Box")) {
        if (auto* anim = self.GetComponent<engine::Animator>()) anim->speed = 10;
        moveTime /= 10;
    }
    ChangeScrewOrder(1000);
    if (auto* c = self.GetComponent<engine::CircleCollider2D>()) c->SetEnabled(false);
    if (SceneObject* parent = self.Parent(); NameHas(parent, "Plane")) {
        if (auto* plane = parent->GetComponent<PlaneData>()) plane->LoseScrew(self);
        self.SetParent(nullptr, true);
    }
    if (nowMoveType == MoveType::Normal) self.SetParent(target.Parent(), true);
    startAction = true;
    if (nowMoveType == MoveType::BackUpScrew) {
        SetHinge(false);
        MoveOver();
        CheckGameLose();
        return;
    }
    self.GetComponent<engine::Animator>()->Play("ScrewUp", 0);
}

void ScrewData::MoveScrew() {
    isMove = true;
    SetHinge(false);
    MoveAction();
}

void ScrewData::MoveAction() {
    SceneObject* target = FrontTarget();
    if (!target) {
        isMove = false;
        startAction = false;
        return;
    }
    GetWorld().GetTweens().MoveTo(Object(), target->Position(), {.duration = moveTime, .onComplete = [this] {
                                                                     isMove = false;
                                                                     if (nowMoveType == MoveType::BackUpScrew)
                                                                         MoveOver();
                                                                     else
                                                                         Object().GetComponent<engine::Animator>()->Play("ScrewDown");
                                                                     CheckGameLose();
                                                                 }});
}

void ScrewData::PlayMoveDownSound() {
    SceneObject* target = FrontTarget();
    if (!target || NameHas(&target->Root(), "BackUpScrewGroup")) return;
    GetWorld().Instantiate("Prefab/Sound/ScrewDown");
    GetWorld().Instantiate("Prefab/FX/ClickFX").SetPosition(Object().Position());
}

void ScrewData::MoveOver() {
    SceneObject* target = FrontTarget();
    SceneObject& self = Object();
    if (!target) {
        startAction = false;
        return;
    }
    if (nowMoveType != MoveType::Normal) self.SetParent(target->Parent(), true);
    startAction = false;
    if (NameHas(&target->Root(), "BackUpScrewGroup")) {
        self.SetParent(target, true);
        PopFrontTarget();
        // Claimed by a box while on its way here: go on into that box.
        if (SceneObject* next = FrontTarget()) PrepareMove(*next);
        return;
    }
    ChangeScrewOrder(OrderOf(target->Parent()) + 2);
    if (SceneObject* grand = self.Parent() ? self.Parent()->Parent() : nullptr; NameHas(grand, "Box"))
        if (auto* box = grand->GetComponent<BoxData>()) box->AddScrewObj(self);
    PopFrontTarget();
    if (SceneObject* next = FrontTarget()) PrepareMove(*next);
}

void ScrewData::SetHinge(bool on) {
    if (auto* hinge = Object().GetComponent<engine::HingeJoint2D>()) hinge->SetEnabled(on);
}

void ScrewData::CheckGameLose() {
    if (auto* ctrl = gameCtrl.Get())
        if (auto* c = ctrl->GetComponent<GameCtrl>()) c->CheckGameLose();
}

// A screw's frame step has work only once it is to leave the scene.
ScrewData::ScrewData() { SetFrameStepsWanted(false); }

void ScrewData::DestroyOnceStill() {
    isBeDestroy = true;
    SetFrameStepsWanted(true);
}

void ScrewData::OnUpdate() {
    if (!isMove && !startAction && isBeDestroy) Object().Destroy();
}

bool ScrewData::OnMessage(std::string_view message, const std::string&) {
    if (message == "MoveScrew") MoveScrew();
    else if (message == "PlayMoveDownSound") PlayMoveDownSound();
    else if (message == "MoveOver") MoveOver();
    else return false;
    return true;
}

// ---- draw order and ice --------------------------------------------------------

namespace {
void SetIceOrder(SceneObject& ice, int order) {
    for (auto* stage : ice.Children()) SetOrder(stage, order + 2);
    SetOrder(&ice, order + 3);
}
}  // namespace

void ScrewData::ChangeScrewOrder(int order) {
    // The drawn parts are sprites, unlike the ice's stages.
    auto sprite = [](SceneObject* o, int at) {
        if (auto* s = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr) s->sortingOrder = at;
    };
    sprite(head.Get(), order);
    sprite(bottom.Get(), order - 1);
    sprite(cross.Get(), order + 1);
    if (SceneObject* ice = Object().Find("Ice")) SetIceOrder(*ice, order);
}

void ScrewData::BeIceScrew() {
    iceTime = 3;
    // Most screws never freeze: the ice is made the first time one does, drawn in
    // the screw's order.
    SceneObject* ice = Object().Find("Ice");
    if (!ice) {
        ice = &GetWorld().Instantiate("Prefab/Screw/Ice", &Object());
        SetIceOrder(*ice, OrderOf(Object().Find("Screw")));
    }
    ice->SetActive(true);
}

void ScrewData::MinusIceTime() {
    const int old = iceTime;
    --iceTime;
    SceneObject& ice = Object().Require("Ice");
    if (iceTime <= 0) {
        ice.SetActive(false);
    } else {
        if (auto* s = ice.Find(std::to_string(old))) s->SetActive(false);
        if (auto* s = ice.Find(std::to_string(iceTime))) s->SetActive(true);
    }
    SceneObject& fx = GetWorld().Instantiate("Prefab/FX/IceBreakFX");
    fx.SetPosition(Object().Position());
    SetOrder(&fx, OrderOf(Object().Find("Screw/Cross")) + 3);
}

}  // namespace board
