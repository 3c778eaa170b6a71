// The play controller's share for the destroy-plane item.
#include <fmt/format.h>

#include "board/BaseAniCtrl.h"
#include "board/BoxData.h"
#include "board/GameCtrl.h"
#include "board/PlaneData.h"
#include "board/PlaneManager.h"
#include "board/ScrewData.h"
#include "engine/io/Log.h"
#include "playui/GameUI.h"

namespace board {
using engine::ObjRef;
using engine::SceneObject;

// Empties the plane screw by screw, then dissolves it. A screw goes to the backup group when its
// colour has more screws in play outside that group than its live boxes can hold, or when
// FindScrewBox fails. With one red box, num is 3: if 4 reds are in play, the first is sent to
// backup, which leaves 3 for the next check.
void GameCtrl::ChooseDestroyPlane(SceneObject& planeObj) {
    auto& plane = *planeObj.GetComponent<PlaneData>();
    // A copy is walked because LoseScrew erases from plane.screwList.
    for (auto& ref : std::vector<ObjRef>(plane.screwList)) {
        SceneObject* s = ref.Get();
        if (!s) continue;
        auto& screw = *s->GetComponent<ScrewData>();
        int num = 0;
        for (SceneObject* box : LiveBoxes())
            if (box->GetComponent<BoxData>()->NowColor == screw.NowColor) num += 3;
        int count = 0;
        for (auto& other : screwList) {
            // Stopping at num + 1 is enough to settle the comparison below.
            if (count > num) break;
            if (!other || other->GetComponent<ScrewData>()->NowColor != screw.NowColor) continue;
            if (std::find(backUpScrewList.begin(), backUpScrewList.end(), other) != backUpScrewList.end()) continue;
            ++count;
        }
        engine::Log::Write(fmt::format("{}所有同颜色数量{}场上支持同颜色数量{}", ColorName(screw.NowColor), count, num));
        if (count > num || !FindScrewBox(*s)) {
            // Listed before CheckBackUpScrew runs, so this screw can complete a set of three.
            backUpScrewList.push_back(ref);
            SendToBackUp(*s);
            plane.LoseScrew(*s);
            CheckBackUpScrew(*s);
            engine::Log::Write(std::to_string(screwList.size()));
        }
        if (screw.iceTime > 0) {
            screw.iceTime = 0;
            s->Require("Ice").SetActive(false);
            std::erase(iceScrewList, ref);
        }
    }
    SceneObject& base = planeObj.Require("Base");
    base.GetComponent<BaseAniCtrl>()->StartDestroyAni();
    base.SetLayer(PlaneManager::kDissolvingLayer);
    for (auto* hole : base.Children()) FadeAlpha(*hole, 0, 0.4f);
    isChoosePlane = false;
    if (playui::GameUI* hud = HUD()) hud->HideDestroyPlaneTip();
}

}  // namespace board
