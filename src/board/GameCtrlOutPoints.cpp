// The play controller's share that keeps the out points and the backup group.
#include "board/GameCtrl.h"
#include "board/OutPointData.h"
#include "board/ScrewData.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "playui/GameUI.h"

namespace board {
using engine::ObjRef;
using engine::SceneObject;

// Reserves the first free point before the screw sets off, so another screw sent while it travels
// gets a different one. When the list has reached maxOutPointNum, the screw is not moved.
void GameCtrl::FindOutScrewPoint(SceneObject& screw) {
    if (int32_t(outScrewList.size()) >= maxOutPointNum) {
        engine::Log::Write("没有空余孔位了");
        return;
    }
    SceneObject* target = nullptr;
    for (SceneObject* point : OutPoints()) {
        auto& data = *point->GetComponent<OutPointData>();
        if (data.screwObj) continue;
        data.screwObj = screw.Ref();
        outScrewList.push_back(screw.Ref());
        target = &point->Require("Base/Point");
        break;
    }
    if (target)
        screw.GetComponent<ScrewData>()->StartMove(*target);
    else
        engine::Log::Write("出错了，数组值和螺丝孔不匹配，没找到备用螺丝孔");
}

bool GameCtrl::ItemAddOutPoint() {
    if (OutPointsFull()) {
        engine::Log::Write("孔位已到最大值" + std::to_string(maxAllOutPointNum) + "无法增加");
        return false;
    }
    SceneObject& p = GetWorld().Instantiate("Prefab/OutPoint/OutPoint");
    auto points = OutPoints();
    // Half the gap between the first two points, so the row needs at least two. Shifting by it
    // keeps the row centred: points at -1, 0, 1 move to -1.5, -0.5, 0.5 and the new one lands at
    // 1.5.
    const float h = (points[1]->Position().x - points[0]->Position().x) * 0.5f;
    for (SceneObject* point : points) {
        const engine::Vec3 at = point->Position();
        point->SetPosition({at.x - h, at.y, at.z});
    }
    const engine::Vec3 last = points.back()->Position();
    p.SetParent(outPointGroup.Get(), true);
    p.SetPosition({last.x + 2 * h, last.y, last.z});
    ++maxOutPointNum;
    if (maxOutPointNum == maxAllOutPointNum)
        if (playui::GameUI* hud = HUD()) hud->GrayAddOutPointButton();
    if (auto* warning = warningObj.Get(); warning && warning->ActiveSelf()) warning->SetActive(false);
    return true;
}

// Only moves the screw; the callers add it to backUpScrewList themselves. The move type is reset
// first so that the new move does not start with an earlier one's type.
void GameCtrl::SendToBackUp(SceneObject& s) {
    SceneObject& point = backUpScrewGroup->Require("Base/Point");
    s.SetParent(&point, true);
    auto& screw = *s.GetComponent<ScrewData>();
    screw.nowMoveType = MoveType::Normal;
    screw.StartMove(point);
}

// Checks for a set after each screw, so three reds waiting on out points are removed as soon as
// the third is transferred.
void GameCtrl::ItemClearOutPoint() {
    for (auto& ref : std::vector<ObjRef>(outScrewList)) {
        SceneObject* s = ref.Get();
        if (!s) continue;
        std::erase(outScrewList, ref);
        backUpScrewList.push_back(ref);
        SceneObject* grand = s->Parent() ? s->Parent()->Parent() : nullptr;
        if (NameHas(grand, "OutPoint")) grand->GetComponent<OutPointData>()->screwObj.Reset();
        SendToBackUp(*s);
        CheckBackUpScrew(*s);
    }
}

// Removes the first three backup screws of this screw's colour, or nothing if there are fewer.
// They are gathered first because erasing inside the search would invalidate its iterators.
void GameCtrl::CheckBackUpScrew(SceneObject& screw) {
    const ColorState color = screw.GetComponent<ScrewData>()->NowColor;
    std::vector<ObjRef> same;
    for (auto& ref : backUpScrewList) {
        if (!ref || ref->GetComponent<ScrewData>()->NowColor != color) continue;
        same.push_back(ref);
        if (same.size() == 3) break;
    }
    if (same.size() < 3) return;
    for (auto& ref : same) {
        std::erase(screwList, ref);
        std::erase(backUpScrewList, ref);
        ref->GetComponent<ScrewData>()->DestroyOnceStill();
        ChangeProgress();
    }
}

}  // namespace board
