#pragma once
#include <cstdint>

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace startup {

// What a rewarded advert pays for.
enum class RewardState : int32_t { Rivive = 0, AddOutPoint = 1, DestroyPlane = 2, ClearOutPoint = 3, UnlockBox = 4, Turntable = 5 };

// Remembers what the next rewarded advert pays for and settles it when the
// reward arrives: on the play screen (gameUI) or on the turntable (turntableUI).
// Sits on the same object as the SdkManager that shows the adverts. An advert
// failure opens the warning window.
class SdkUI : public engine::Component {
public:
    engine::ObjRef gameUI;       // the play screen's object (its GameUI); empty elsewhere
    engine::ObjRef turntableUI;  // the turntable window's object; empty elsewhere
    RewardState NowReward = RewardState::Rivive;
    engine::ObjRef unlockObj;    // the unlock button that asked for the advert

    // Bound to buttons.
    void Btn_Revive();
    void Btn_AddOutPoint();
    void Btn_DestroyPlane();
    void Btn_ClearOutPoint();
    void Btn_Unlock();  // remembers the button just pressed
    void Btn_Turntable();

    // Asks the SdkManager on this object for a rewarded advert.
    void ShowRewardedAd();
    // Pays what NowReward names. The turntable is paid by the message
    // "ShareGetTimeButton" to the turntable window's object.
    void GetRewardSettle();
    void RewardLoadingFaild(int32_t errorCode);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Request(RewardState reward);
};

}  // namespace startup
