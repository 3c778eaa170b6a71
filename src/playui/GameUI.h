#pragma once
#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace board {
class GameCtrl;
}

namespace playui {

// The play screen's interface: level caption, progress, and the result windows.
class GameUI : public engine::Component {
public:
    engine::Handle<board::GameCtrl> gameCtrl;
    engine::ObjRef ADSdkUI;

    // Started by the board as timed sequences on this component.
    engine::Task ChangeProgressNum(int32_t num);
    engine::Task OpenSccessWinDelay();
    void OpenLoseWin();
    void GrayAddOutPointButton();
    void HideDestroyPlaneTip();

    // Bound to buttons.
    void NextLevel();
    void ButtonRestart();
    void ButtonBackToMain();

    // The last percent shown, for scripted play.
    int ShownProgress() const { return shownProgress; }

protected:
    void OnStart() override;

private:
    engine::SceneObject* Part(std::string_view path) const { return Object().Find(path); }
    void SetText(std::string_view path, const std::string& text) const;
    void PlayButtonSound() const;
    void RestartAnimation(std::string_view path) const;
    int shownProgress = 0;
};

}  // namespace playui
