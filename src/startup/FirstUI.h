#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class UISlider;
}

namespace startup {

class XiaoMiLogin;

// The start-up screen: the privacy agreement on the first run, the store log-in,
// then the weekly tasks, the language, the player record and the time, shown
// by a progress bar in three shares (0.4 record, 0.3 time answer, 0.3 a half
// second later); a full bar loads "GameScene".
//
// Where the log-in or the time request fails, the failure window offers Retry,
// which repeats the failed step, and Quit.
//
// Children: "UserPrivite" and "PrivateContract" (the privacy windows),
// "Progress" (a slider from 0 to 1), "Win_Massage" with "Window/Text". The same
// object carries a GetCurrTime component.
class FirstUI : public engine::Component {
public:
    engine::ObjRef XiaomiLoginOBJ;

    // Buttons of the privacy windows.
    void AgreePrivite();
    void QuitGame();
    void OpenPriviteContract();
    void ClosePriviteContract();

    // Continues the start-up after a successful log-in.
    void StartInit();

    // Event handlers.
    void LoadSeccess();
    void LoadFail(const std::string& msg);
    void LoginSeccess();
    void LoginFailed(int32_t errorCode);
    void TimeFailed(engine::SceneObject& window);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    XiaoMiLogin& Login() const;
    engine::UISlider& Bar() const;
    void ShowChild(const char* path, bool shown) const;
    void OpenUserPriviteWin();
    void InitializeCompleted();
    engine::Task ProgressDelay();
    void AddProcessValue(float value);
    void GetCurrTime();
    void RetryLogin();
    void OfferRetry(engine::SceneObject& window, void (FirstUI::*step)());

    bool initStarted = false;  // the log-in has succeeded in this scene
};

}  // namespace startup
