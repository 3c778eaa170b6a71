/*
 * Runs a level from building it to winning or losing. OnCreate instantiates the level prefab and
 * puts a screw in every hole; OnStart then starts the box coroutine and, on level 1, the guide.
 * Each frame ClickScrew turns a press into a move, a wiggle, a thaw step or a destroyed plane. An
 * accepted screw goes through FindScrewBox to a box that needs it, else towards an out point.
 * ChangeProgress and CheckGameLose judge the result from screwList and outScrewList, and BoardBusy
 * tells whether anything is still moving.
 */
#include "board/GameCtrl.h"

#include <fmt/format.h>

#include "board/BoxData.h"
#include "board/OutPointData.h"
#include "board/PlaneData.h"
#include "board/PlaneManager.h"
#include "board/PointData.h"
#include "board/ScrewData.h"
#include "engine/io/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "playui/GameUI.h"
#include "state/GlobalManager.h"

namespace board {
using engine::ObjRef;
using engine::SceneObject;

namespace {
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }
// OnCreate and OnStart both stop on this, so past the last level there is no plane group, and code
// that uses planeGroup must not run.
bool LevelPastTheEnd() { return Global().nowLevel > Global().maxLevel; }
}  // namespace

playui::GameUI* GameCtrl::HUD() const {
    auto* hud = gameUI.Get();
    return hud ? hud->GetComponent<playui::GameUI>() : nullptr;
}

// ---- building the level -----------------------------------------------------------

void GameCtrl::OnCreate() {
    GetWorld().GetTime().targetFrameRate = 60;
    if (LevelPastTheEnd()) return;
    InitLevelPlane();
    InitScrew();
}

void GameCtrl::InitLevelPlane() {
    planeGroup = GetWorld().Instantiate("Prefab/Level/" + std::to_string(Global().nowLevel)).Ref();
    const auto made = planeGroup->GetComponentsInChildren<PlaneData>();
    planes.reserve(made.size());
    // Weak handles, because planes are destroyed during play; readers must expect Get() to return
    // null.
    for (auto* plane : made) planes.push_back(plane->WeakSelf<PlaneData>());
}

// Relies on the prefab's nesting of group, plane, base and hole. The links are dereferenced
// unchecked, so a level that lacks one of them breaks here.
void GameCtrl::InitScrew() {
    auto& manager = *planeGroup->GetComponent<PlaneManager>();
    maxScrewNum = int32_t(manager.pointList.size());
    // One screw a hole: the lists take their room at once rather than by doubling,
    // in lists the level before gave back.
    for (auto* list : {&screwList, &allScrews}) {
        // Only a list without storage takes a recycled one; OnDestroy hands both lists back to the
        // world for the next level.
        if (list->capacity() == 0) *list = GetWorld().TakeHandleList();
        list->reserve(manager.pointList.size());
    }
    for (auto& holeRef : manager.pointList) {
        SceneObject& hole = *holeRef;
        SceneObject& base = *hole.Parent();
        SceneObject& plane = *base.Parent();
        SceneObject& s = GetWorld().Instantiate("Prefab/Screw/Screw");
        auto& screw = *s.GetComponent<ScrewData>();
        screw.gameCtrl = Object().Ref();
        s.SetPosition(hole.Position());
        s.SetParent(&plane, true);
        auto& planeData = *plane.GetComponent<PlaneData>();
        planeData.ConnectScrewBody(s, base);
        screw.ChangeScrewOrder(base.GetComponent<engine::SpriteRenderer>()->sortingOrder + 2);
        screwList.push_back(s.Ref());
        allScrews.push_back(s.Ref());
        // Groups at sibling index 0 to 2 are in play. Screws of the fourth group and later start
        // transparent and with their collider off, so they can be neither seen nor tapped.
        const bool hidden = plane.Parent()->SiblingIndex() > 2;
        if (hidden) {
            for (SceneObject* part : screw.DrawnParts())
                if (part) SetAlpha(*part, 0);
            s.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
        }
        if (hole.GetComponent<PointData>()->isIceScrew) {
            screw.BeIceScrew();
            // The ice has drawn parts of its own, outside DrawnParts, so a hidden screw needs them
            // made transparent as well.
            if (hidden) {
                SetAlpha(s.Require("Ice/3"), 0);
                s.Require("Ice").GetComponent<engine::ParticleSystem>()->startColor = {1, 1, 1, 0};
            }
            iceScrewList.push_back(s.Ref());
        }
        planeData.AddScrew(s);
    }
    // Colours are dealt after the loop, when every screw is in the lists.
    if (Global().nowLevel == 1)
        SetGuideScrewColor();
    else
        RandomAllScrewColor();
}

void GameCtrl::OnStart() {
    if (LevelPastTheEnd()) return;
    StartCoroutine(FirstInitBox());
    maxOutPointNum = outPointGroup->ChildCount();
    if (Global().nowLevel == 1) {
        isGuideLevel = true;
        StartCoroutine(InitGuideObj());
    }
}

void GameCtrl::OnDestroy() {
    GetWorld().KeepHandleList(std::move(screwList));
    GetWorld().KeepHandleList(std::move(allScrews));
}

// ---- taps --------------------------------------------------------------------------

void GameCtrl::OnUpdate() { ClickScrew(); }

// The interface comes first: a press over it hits nothing on the board. Null also stands for no
// camera or an empty spot.
engine::Collider2D* GameCtrl::PressedShape(engine::Vec2 screen) const {
    engine::World& world = GetWorld();
    engine::Camera* camera = world.MainCamera();
    if (!camera || engine::ui::PointerOverUI(world, screen)) return nullptr;
    return world.Physics().QueryPoint(camera->ScreenToWorld(screen).XY());
}

void GameCtrl::ClickScrew() {
    engine::World& world = GetWorld();
    auto& input = world.GetInput();
    if (!input.PointerDown()) return;
    engine::Collider2D* hit = PressedShape(input.PointerPosition());
    SceneObject* hitObject = hit ? &hit->Object() : nullptr;

    // While a plane is being chosen, a press on a plate in one of the first three shown layers
    // destroys that plane; any other press is dropped below.
    if (hitObject && isChoosePlane && hitObject->Tag() == "Plane" &&
        hitObject->Layer() <= PlaneManager::kFirstShownLayer + 2 && hitObject->Parent()) {
        ChooseDestroyPlane(*hitObject->Parent());
        return;
    }

    if (!hitObject || isChoosePlane) return;
    // A plate over the point hides the screw the player meant.
    if (hitObject->Tag() == "Plane")
        return WiggleCoveredScrewAt(world.MainCamera()->ScreenToWorld(input.PointerPosition()).XY());
    if (hitObject->Tag() != "Screw") return;
    auto* screw = hitObject->GetComponent<ScrewData>();
    if (!screw) return;
    if (!screw->CanMoveOnSecondLook()) return Wiggle(*hitObject);
    if (screw->iceTime > 0) {
        // Ice thaws as other screws are taken; when none is left to take, the
        // tapped screw thaws by itself, or the level could never end.
        if (!BoardBusy() && !AnyScrewTakesTap()) return ThawIceScrew(*hitObject);
        return Wiggle(*hitObject);
    }
    if (isGuideLevel && !GuideAccepts(*hitObject)) return Wiggle(*hitObject);

    // Ice thaws one step per accepted tap, whether the screw found a box or not.
    FindScrewBox(*hitObject);
    ThawOneIceScrew();
    world.Instantiate("Prefab/FX/ClickFX").SetPosition(hitObject->Position());
}

// The group's place among its siblings, 0 for the first; -1 when the screw has no plane or the
// plane no group.
int GameCtrl::GroupPositionOf(const SceneObject& screw) const {
    const SceneObject* plane = screw.Parent();
    const SceneObject* group = plane ? plane->Parent() : nullptr;
    return group ? group->SiblingIndex() : -1;
}

// Thaws just the first screw in list order that can move and sits in one of the first three
// groups; the others wait for later taps.
void GameCtrl::ThawOneIceScrew() {
    for (auto& ref : iceScrewList) {
        SceneObject* s = ref.Get();
        if (!s) continue;
        const int position = GroupPositionOf(*s);
        if (!s->GetComponent<ScrewData>()->CanMove() || position < 0 || position > 2) continue;
        ThawIceScrew(*s);
        return;
    }
}

void GameCtrl::ThawIceScrew(SceneObject& s) {
    auto& screw = *s.GetComponent<ScrewData>();
    screw.MinusIceTime();
    // This changes the list ThawOneIceScrew is walking, which is why that method returns right
    // after the call.
    if (screw.iceTime == 0) std::erase(iceScrewList, ObjRef(s.Ref()));
}

bool GameCtrl::AnyScrewTakesTap() const {
    for (auto& ref : screwList)
        if (SceneObject* s = ref.Get(); s && WouldAcceptTap(*s)) return true;
    return false;
}

// Repeats the tests of a tap without moving anything, so ClickScrew can ask whether a move is
// left. Keep it in step with the rules there.
bool GameCtrl::WouldAcceptTap(SceneObject& s) const {
    // The press lands where the screw is seen: a falling plane or the interface
    // over it takes the press instead.
    engine::Camera* camera = GetWorld().MainCamera();
    engine::Collider2D* hit = camera ? PressedShape(camera->WorldToScreen(s.Position())) : nullptr;
    if (!hit || &hit->Object() != &s) return false;
    auto* screw = s.GetComponent<ScrewData>();
    auto* shape = s.GetComponent<engine::CircleCollider2D>();
    if (!screw || !shape || !shape->Enabled() || isChoosePlane) return false;
    if (!NameHas(s.Parent(), "Plane") || !screw->UncoveredNow() || screw->iceTime > 0) return false;
    if (isGuideLevel) {
        // In the guide only the screw at index guideClickNum of screwList may be tapped.
        const auto at = size_t(guideClickNum);
        if (at >= screwList.size() || screwList[at].Get() != &s) return false;
    }
    return true;
}

// ---- destination, progress, win, lose ------------------------------------------------

bool GameCtrl::FindScrewBox(SceneObject& screw) {
    for (SceneObject* box : LiveBoxes())
        if (CheckBoxNeedScrew(*box, screw)) return true;
    if (NameHas(screw.Parent(), "Plane")) FindOutScrewPoint(screw);
    return false;
}

void GameCtrl::ChangeProgress() {
    const auto n = int32_t(screwList.size());
    playui::GameUI* hud = HUD();
    if (n > 0) {
        // Cut down to a whole percent: with 20 of 30 screws left, 10 / 30 gives 33. InitScrew adds
        // one screw per hole, so maxScrewNum is not 0 while screws remain.
        const auto percent = int32_t(float(maxScrewNum - n) / float(maxScrewNum) * 100.0f);
        if (hud) hud->StartCoroutine(hud->ChangeProgressNum(percent));
        return;
    }
    if (hud) hud->StartCoroutine(hud->ChangeProgressNum(100));
    GameSuccess();
}

void GameCtrl::GameSuccess() {
    won = true;
    Global().ModifyNowLevel(1, true);
    Global().UpLoadRankScore();
    if (auto* overlay = guideUI.Get()) overlay->Destroy();
    if (playui::GameUI* hud = HUD()) hud->StartCoroutine(hud->OpenSccessWinDelay());
}

// With five out points, the fifth screw opens the lose window, the fourth puts the warning on the
// first free point, and fewer hide it.
void GameCtrl::CheckGameLose() {
    const auto k = int32_t(outScrewList.size());
    const int32_t m = maxOutPointNum;
    SceneObject* warning = warningObj.Get();
    if (k == m) {
        if (playui::GameUI* hud = HUD()) hud->OpenLoseWin();
    } else if (k == m - 1) {
        for (SceneObject* point : OutPoints()) {
            if (point->GetComponent<OutPointData>()->screwObj) continue;
            if (warning) {
                warning->SetPosition(point->Position());
                warning->SetActive(true);
            }
            break;
        }
    } else if (warning && warning->ActiveSelf()) {
        warning->SetActive(false);
    }
}

// ---- views ---------------------------------------------------------------------------

std::vector<SceneObject*> GameCtrl::LiveBoxes() const {
    std::vector<SceneObject*> out;
    // A destroyed box can still be listed in the row, so it is filtered out here.
    if (auto* row = boxGroup.Get())
        for (auto* c : row->Children())
            if (!c->IsDestroyed()) out.push_back(c);
    return out;
}

std::vector<SceneObject*> GameCtrl::OutPoints() const {
    std::vector<SceneObject*> out;
    if (auto* row = outPointGroup.Get())
        for (auto* c : row->Children())
            if (c->GetComponent<OutPointData>()) out.push_back(c);
    return out;
}

bool GameCtrl::PlaneFalling() const {
    for (auto& ref : planes) {
        const PlaneData* plane = ref.Get();
        // Every plane holds a screw until it is released.
        if (!plane || !plane->screwList.empty() || plane->Object().IsDestroyed()) continue;
        SceneObject* base = plane->Object().Find("Base");
        auto* body = base ? base->GetComponent<engine::Rigidbody2D>() : nullptr;
        // A plane that has come to rest is asleep and no longer counts as falling, so it does not
        // hold up the board.
        if (body && body->Simulated() && body->IsAwake()) return true;
    }
    return false;
}

bool GameCtrl::BoardBusy() const {
    if (pendingSequences > 0 || PlaneFalling()) return true;
    // Goes through allScrews rather than screwList, which shrinks as screws are taken, so that
    // screws on their way are seen too.
    for (auto& ref : allScrews)
        if (auto* s = ref.Get())
            if (auto* d = s->GetComponent<ScrewData>(); d && (d->startAction || d->isMove)) return true;
    // CheckBox takes a closing box out of the row, so it has to be looked for at the top level.
    for (auto* top : GetWorld().TopLevelObjects())
        if (auto* box = top->GetComponent<BoxData>(); box && box->Closing()) return true;
    return false;
}

}  // namespace board
