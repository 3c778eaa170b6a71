// The play controller's share for the guided first level.
#include "board/GameCtrl.h"
#include "engine/scene/World.h"

namespace board {
using engine::SceneObject;

engine::Task GameCtrl::InitGuideObj() {
    ++pendingSequences;
    co_await engine::Wait(0.4);
    SceneObject& pointer = GetWorld().Instantiate("Prefab/Guide/Guide");
    guideObject = pointer.Ref();
    // Taps accepted before the pointer existed already moved the guide on.
    const auto at = size_t(guideClickNum);
    if (isGuideLevel && at < screwList.size() && screwList[at])
        pointer.SetPosition(screwList[at]->Position());
    else
        pointer.Destroy();
    SceneObject& overlay = GetWorld().Instantiate("Prefab/UI/GuideUI");
    guideUI = overlay.Ref();
    overlay.SetParent(gameUI.Get(), false);
    overlay.SetSiblingIndex(0);
    overlay.SetLocalPosition({0, 0, 0});
    overlay.SetLocalScale({1, 1, 1});
    if (!isGuideLevel) HideGuideHint();
    --pendingSequences;
}

// The overlay stays until the win, but once the guide is over its hint would ask for a tap on nothing.
void GameCtrl::HideGuideHint() {
    if (SceneObject* overlay = guideUI.Get())
        if (SceneObject* hint = overlay->Find("Text")) hint->SetActive(false);
}

bool GameCtrl::GuideAccepts(SceneObject& screw) {
    const auto at = size_t(guideClickNum);
    if (at >= screwList.size() || screwList[at].Get() != &screw) return false;
    ++guideClickNum;
    if (guideClickNum == 3) {
        isGuideLevel = false;
        if (auto* pointer = guideObject.Get()) pointer->Destroy();
        HideGuideHint();
    } else if (auto* pointer = guideObject.Get();
               pointer && size_t(guideClickNum) < screwList.size() && screwList[size_t(guideClickNum)]) {
        pointer->SetPosition(screwList[size_t(guideClickNum)]->Position());
    }
    return true;
}

}  // namespace board
