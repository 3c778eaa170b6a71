/*
 * Ties reward buttons to a rewarded advert and pays once the reward is reported. A button handler
 * stores its purpose in NowReward and asks the SdkManager on the same object for the advert.
 * Payment comes later through GlobalManager's GetAdRewardEvent, which carries no data, so
 * NowReward and unlockObj are all that tells what to pay. The subscriptions last from OnStart to
 * OnDestroy.
 */
#include "startup/SdkUI.h"

#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "playui/GameUI.h"
#include "startup/SdkManager.h"
#include "state/GetCurrTime.h"
#include "state/GlobalManager.h"

namespace startup {
namespace {
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }
}  // namespace

void SdkUI::OnStart() {
    Global().GetAdRewardEvent.Subscribe(WeakSelf<SdkUI>(), &SdkUI::GetRewardSettle);
    Global().AdLoadFailedEvent.Subscribe(WeakSelf<SdkUI>(), &SdkUI::RewardLoadingFaild);
}

void SdkUI::OnDestroy() {
    // Unsubscribe finds an entry by target and operation together, so these pairs must stay the
    // same as in OnStart.
    Global().GetAdRewardEvent.Unsubscribe(WeakSelf<SdkUI>(), &SdkUI::GetRewardSettle);
    Global().AdLoadFailedEvent.Unsubscribe(WeakSelf<SdkUI>(), &SdkUI::RewardLoadingFaild);
}

void SdkUI::Request(RewardState reward) {
    // Set before the advert is requested, since GetRewardSettle has nothing else to go by.
    NowReward = reward;
    ShowRewardedAd();
}

void SdkUI::Btn_Revive() { Request(RewardState::Rivive); }
void SdkUI::Btn_AddOutPoint() { Request(RewardState::AddOutPoint); }
void SdkUI::Btn_DestroyPlane() { Request(RewardState::DestroyPlane); }
void SdkUI::Btn_ClearOutPoint() { Request(RewardState::ClearOutPoint); }
void SdkUI::Btn_Turntable() { Request(RewardState::Turntable); }

void SdkUI::Btn_Unlock() {
    engine::SceneObject* pressed = engine::ui::Selected(GetWorld());
    // With nothing selected the reference is cleared, so a button from an earlier press cannot be
    // unlocked by this advert.
    unlockObj = pressed ? pressed->Ref() : engine::ObjRef();
    Request(RewardState::UnlockBox);
}

void SdkUI::ShowRewardedAd() {
    if (auto* manager = Object().GetComponent<SdkManager>()) manager->ShowRewardedAd();
}

void SdkUI::GetRewardSettle() {
    // Handled before the play screen is looked up, because the turntable can be open where gameUI
    // is empty and the check below would return first.
    if (NowReward == RewardState::Turntable) {
        if (engine::SceneObject* turntable = turntableUI.Get()) turntable->SendMessage("ShareGetTimeButton");
        return;
    }
    engine::SceneObject* screen = gameUI.Get();
    auto* hud = screen ? screen->GetComponent<playui::GameUI>() : nullptr;
    if (!hud) return;
    switch (NowReward) {
        case RewardState::Rivive: hud->ButtonReborn(); break;
        case RewardState::AddOutPoint: hud->AddOuPoint(0); break;
        case RewardState::DestroyPlane: hud->DestroyPlane(0); break;
        case RewardState::ClearOutPoint: hud->ClearOutPoint(0); break;
        case RewardState::UnlockBox:
            // Looked up only now, because the button may have gone while the advert was showing;
            // in that case nothing is unlocked.
            if (engine::SceneObject* button = unlockObj.Get()) hud->UnlockBox(*button, false);
            break;
        case RewardState::Turntable: break;
    }
}

void SdkUI::RewardLoadingFaild(int32_t errorCode) {
    engine::SceneObject* parent = gameUI.Get();
    // The play screen is preferred. Without it the window goes beside the turntable, under the
    // same parent, and with neither the null parent puts it at the top of the scene.
    if (!parent && turntableUI) parent = turntableUI->Parent();
    game::OpenNetFailedWindow(GetWorld(), parent, errorCode);
}

}  // namespace startup
