#pragma once
#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace board {
class GameCtrl;
}
namespace game {
class GlobalManager;
}

namespace playui {

// The play screen's interface: level caption and progress, the result windows and
// the revive, the item and box-unlock buttons with their stocks, the options, the
// restart and back buttons, and the interstitial advert after a restart.
class GameUI : public engine::Component {
public:
    engine::Handle<board::GameCtrl> gameCtrl;
    engine::ObjRef ADSdkUI;  // carries SdkUI and SdkManager

    // Started by the board as timed sequences on this component.
    engine::Task ChangeProgressNum(int32_t num);
    engine::Task OpenSccessWinDelay();
    void OpenSuccessWin();
    void ChangeProgressAni(int32_t num);
    void OpenLoseWin();
    void GrayAddOutPointButton();
    void HideDestroyPlaneTip();

    // Settlements, also after a paid advert (count 0).
    void ButtonReborn();
    void AddOuPoint(int32_t addNum);
    void DestroyPlane(int32_t num);
    void ClearOutPoint(int32_t num);
    void UnlockBox(engine::SceneObject& unlockButton, bool isReborn);

    void CheckItemNum();
    void CheckSwitch();
    void CheckGetTipMark();

    // Bound to buttons.
    void ButtonAddOutPoint();
    void ButtonDestroyPlane();
    void ButtonClearOutPoint();
    void UnlockBox();  // with the button just pressed
    void NextLevel();
    void ButtonRestart();
    void ButtonBackToMain();
    void OpenOptionWin();
    void CloseOptionWin();
    void OpenSetBGWin();
    void CloseSetBGWin();
    void MusicOpen();
    void MusicClose();
    void SoundOpen();
    void SoundClose();
    void ShakeOpen();
    void ShakeClose();

    // The last percent shown, for scripted play.
    int ShownProgress() const { return shownProgress; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::SceneObject* Part(std::string_view path) const { return Object().FindPart(path); }
    bool IsShown(std::string_view path) const;
    void SetShown(std::string_view path, bool shown) const;
    void SetText(std::string_view path, const std::string& text) const;
    void PlayButtonSound() const;
    void RestartAnimation(std::string_view path) const;
    void OpenWindow(std::string_view path) const;
    void CloseWindow(std::string_view path) const;
    void ShowMessage(std::string_view key) const;
    void ShowSwitch(std::string_view row, bool on) const;
    void SwitchVolume(std::string_view row, bool on, void (game::GlobalManager::*change)(float));
    void ShowStock(std::string_view item, int32_t stock) const;
    void ShowLevel();
    engine::Task ShowInterstitialLater();
    template <class Sdk>
    Sdk* Advert() const;
    int shownProgress = 0;
    bool subscribed = false;
};

}  // namespace playui
