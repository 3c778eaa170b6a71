#pragma once
#include <functional>
#include <string>
#include <vector>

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
    void ButtonUnlockBox();  // the same through an advert, when a box comes with it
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

    // A window whose content is built when it is first opened or looked into: most
    // players never open most of them, and the level's first frame should not wait
    // for them. Its root `name`, a hidden child of this object, is made up front so
    // that the windows keep their order; `build` fills it.
    void DeferWindow(std::string name, std::function<void(engine::SceneObject& root)> build);
    bool IsBuilt(std::string_view window) const;
    // A part by its path from this object. A path into a window not built yet builds
    // it first, as opening the window would, so what a script presses is there.
    engine::SceneObject* Find(std::string_view path);
    // What the options window shows, built or not: the on toggle of a row
    // ("Music", "Sound", "Shake") and its tip mark.
    bool ShowsSwitchOn(std::string_view row) const;
    bool ShowsOptionTipMark() const { return tipMarkWanted; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    struct DeferredWindow {
        std::string name;
        std::function<void(engine::SceneObject&)> build;
    };
    // Parts of a window not built yet are passed over: the window shows the state
    // when it is built (ShowBuiltWindow).
    engine::SceneObject* Part(std::string_view path) const;
    void BuildWindow(std::string_view name);
    void ShowBuiltWindow(std::string_view name);
    void ShowSuccessLevel();
    void ShowLevelPicture(std::string_view path) const;
    static bool SettingOn(std::string_view row);
    void ShowOptionTipMark() const;
    bool IsShown(std::string_view path) const;
    void SetShown(std::string_view path, bool shown) const;
    void SetText(std::string_view path, const std::string& text) const;
    void PlayButtonSound() const;
    void RestartAnimation(std::string_view path) const;
    void OpenWindow(std::string_view path);
    void CloseWindow(std::string_view path) const;
    void ShowMessage(std::string_view key) const;
    void ShowSwitch(std::string_view row, bool on) const;
    void SwitchVolume(std::string_view row, bool on, void (game::GlobalManager::*change)(float));
    void ShowStock(std::string_view item, int32_t stock) const;
    void CloseLoseWinOnceSlotFree() const;
    bool LevelWon() const;
    bool UnlockDealsBox() const;
    engine::SceneObject* RevivingUnlockButton() const;
    void ShowLevel();
    engine::Task ShowInterstitialLater();
    template <class Sdk>
    Sdk* Advert() const;
    std::vector<DeferredWindow> unbuilt;
    int shownProgress = 0;
    int32_t shownLevel = 0;
    bool tipMarkWanted = false;
    // A level is played, not the end screen shown past the last one; only then do the
    // switches and the success window show the record.
    bool playing = false;
};

}  // namespace playui
