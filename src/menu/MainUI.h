#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/SceneObject.h"

namespace menu {

// The main menu's root: opens and closes its windows, keeps the option switches and
// the tip marks in step with the record, and starts a level.
class MainUI : public engine::Component {
public:
    engine::ObjRef rankUI;          // the rank window (carries RankUI)
    engine::ObjRef XiaomiLoginOBJ;  // carries the store log-in bridge
    engine::ObjRef objEnd1;         // shown for levels 101 to 200
    engine::ObjRef objEnd2;         // shown for levels 201 and on

    void OpenOptionWin();
    void CloseOptionWin();
    void OpenSignInWin();
    void CloseSignInWin();
    void OpenSkinWin();
    void CloseSkinWin();
    void OpenCollectWin();
    void CloseCollectWin();
    void OpenRankWin();
    void CloseRankWin();
    void OpenTurntableWin();
    void CloseTurntableWin();
    void OpenWeeklyTasksWin();
    void CloseWeeklyTasksWin();
    void OpenFavoritesWin();
    void CloseFavoritesWin();
    void OpenPrivateWin();
    void ClosePrivateWin();
    void GoPrivateURL();
    void CloseGetPriceWin();

    void MusicOpen();
    void MusicClose();
    void SoundOpen();
    void SoundClose();
    void ShakeOpen();
    void ShakeClose();

    void StartGame();
    void QuitGame();
    void DeleteSave();
    void CheckGetTipMark();

    // The shared open and close of a menu window.
    void OpenWin(engine::SceneObject& window);
    void CloseWin(engine::SceneObject& window);

    void LoginSeccess();
    void CheckSwitch();
    void CheckLoceSkin();
    engine::Task InitCollect();
    engine::Task ShowRankDelay();

    static constexpr const char* kPrivacyPolicyURL = "https://screwpuzzle.example.org/privacy";

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::SceneObject& Win(std::string_view path) const;
    void ShowSwitch(std::string_view row, bool on);
    void GetCurrTime();
    void ShowEndMarkers();
};

// The prize message under the calling window's parent (the menu root): the prize
// picture "Texture/Prize/" + priceName, the count "x" + priceNum, the opening and the
// title's slide with its shine.
void OpenGetPriceWin(engine::SceneObject& callingWindow, const std::string& priceName, int32_t priceNum);

// A level-jump entry as a whole number, or none for anything else.
std::optional<int32_t> ParseLevelNumber(std::string_view text);

}  // namespace menu
