#include "playui/GameUI.h"

#include "board/GameCtrl.h"
#include "engine/io/Haptics.h"
#include "engine/io/Localization.h"
#include "engine/scene/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "engine/ui/WindowOpenAnimation.h"
#include "startup/SdkManager.h"
#include "startup/SdkUI.h"
#include "state/GlobalManager.h"

namespace playui {
using engine::L;
using engine::SceneObject;

namespace {
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }
}  // namespace

// ---- small helpers ----------------------------------------------------------------

bool GameUI::IsShown(std::string_view path) const {
    const SceneObject* o = Part(path);
    return o && o->ActiveSelf();
}

void GameUI::SetShown(std::string_view path, bool shown) const {
    if (SceneObject* o = Part(path)) o->SetActive(shown);
}

void GameUI::SetText(std::string_view path, const std::string& text) const {
    if (SceneObject* o = Part(path))
        if (auto* t = o->GetComponent<engine::UIText>()) t->text = text;
}

void GameUI::PlayButtonSound() const { GetWorld().Instantiate("Prefab/Sound/Button"); }

void GameUI::RestartAnimation(std::string_view path) const {
    SceneObject* o = Part(path);
    if (!o) return;
    if (auto* opening = o->GetComponent<engine::WindowOpenAnimation>()) opening->Restart();
    if (auto* a = o->GetComponent<engine::Animator>()) a->Restart();
}

void GameUI::OpenWindow(std::string_view path) const {
    PlayButtonSound();
    SetShown(path, true);
    RestartAnimation(std::string(path) + "/Window");
}

void GameUI::CloseWindow(std::string_view path) const {
    PlayButtonSound();
    SetShown(path, false);
}

void GameUI::ShowMessage(std::string_view key) const {
    SceneObject& message = GetWorld().Instantiate("Prefab/UI/Win_Massage", Object().Parent());
    message.SetLocalPosition({0, 0, 0});
    message.SetLocalScale({1, 1, 1});
    if (SceneObject* text = message.Find("Text"))
        if (auto* label = text->GetComponent<engine::UIText>()) label->text = L(key);
}

template <class Sdk>
Sdk* GameUI::Advert() const {
    SceneObject* advert = ADSdkUI.Get();
    return advert ? advert->GetComponent<Sdk>() : nullptr;
}

// ---- start ------------------------------------------------------------------------

void GameUI::OnStart() {
    if (Global().nowLevel > Global().maxLevel) {
        SceneObject& end = GetWorld().Instantiate("Prefab/UI/EndUI", &Object());
        end.SetLocalPosition({0, 0, 0});
        end.SetLocalScale({1, 1, 1});
        if (auto* back = end.Find("Button_Back"))
            if (auto* button = back->GetComponent<engine::UIButton>()) button->AddListener([this] { ButtonBackToMain(); });
    } else {
        Global().CheckGetTipEvent.Subscribe(WeakSelf<GameUI>(), &GameUI::CheckGetTipMark);
        subscribed = true;
        ShowLevel();
        CheckSwitch();
        CheckItemNum();
        CheckGetTipMark();
    }
    if (Global().isRestart) {
        Global().isRestart = false;
        StartCoroutine(ShowInterstitialLater());
    }
}

void GameUI::OnDestroy() {
    if (subscribed) Global().CheckGetTipEvent.Unsubscribe(WeakSelf<GameUI>(), &GameUI::CheckGetTipMark);
}

void GameUI::ShowLevel() {
    const std::string level = std::to_string(Global().nowLevel);
    SetText("Top_ButtonGroup/LevelText", engine::Localization::WithNumber(L("Game_Level"), level));
    const std::string picture = "Texture/UI/Collect/" + level;
    for (const char* path : {"Progress/Image", "Progress/Image/LightImage", "Win_Success/Window/Picture"})
        if (SceneObject* o = Part(path))
            if (auto* image = o->GetComponent<engine::UIImage>()) image->sprite = picture;
    // The success window names the level that follows, when there is one.
    const int32_t next = Global().nowLevel + 1;
    SetShown("Win_Success/Window/NextLevel", next <= Global().maxLevel);
    SetText("Win_Success/Window/NextLevel", engine::Localization::WithNumber(L("Win_NextLevel"), std::to_string(next)));
}

engine::Task GameUI::ShowInterstitialLater() {
    co_await engine::Wait(1);
    if (auto* manager = Advert<startup::SdkManager>()) manager->ShowInterstitialAd();
}

// ---- progress and results ---------------------------------------------------------

engine::Task GameUI::ChangeProgressNum(int32_t num) {
    co_await engine::Wait(0.6);
    shownProgress = num;
    SetText("Progress", std::to_string(num) + "%");
    if (SceneObject* light = Part("Progress/Image/LightImage"))
        if (auto* image = light->GetComponent<engine::UIImage>()) image->fillAmount = float(num) / 100.0f;
    RestartAnimation("Progress/Image");
    GetWorld().Instantiate("Prefab/Sound/GetGold");
    if (SceneObject* picture = Part("Progress/Image"))
        GetWorld().Instantiate("Prefab/FX/ProgressFX").SetPosition(engine::ui::WorldPoint(*picture));
}

void GameUI::ChangeProgressAni(int32_t num) { StartCoroutine(ChangeProgressNum(num)); }

engine::Task GameUI::OpenSccessWinDelay() {
    co_await engine::Wait(0.9);
    SetShown("Win_Success", true);
    RestartAnimation("Win_Success/Window");
    GetWorld().Instantiate("Prefab/Sound/Win");
}

void GameUI::OpenSuccessWin() { StartCoroutine(OpenSccessWinDelay()); }

void GameUI::OpenLoseWin() {
    SceneObject* win = Part("Win_Lose");
    if (!win || win->ActiveSelf()) return;
    const bool canUnlock = IsShown("Button_UnlockBox_2") || IsShown("Button_UnlockBox_3");
    SetText("Win_Lose/Window/Mask/Text", L(canUnlock ? "Lose_UnlockBox" : "Lose_ClearPoint"));
    win->SetActive(true);
    for (const char* path : {"Win_Lose/Window", "Win_Lose/Window/Title/Line", "Win_Lose/Window/Title/Circle",
                             "Win_Lose/Window/Mask/Text"})
        RestartAnimation(path);
    if (SceneObject* kid = Part("Win_Lose/Window/Mask/KidAni"))
        if (auto* a = kid->GetComponent<engine::Animator>(); a && a->HasState("KidAni")) a->Play("KidAni");
    GetWorld().Instantiate("Prefab/Sound/Lose");
}

void GameUI::ButtonReborn() {
    if (SceneObject* two = Part("Button_UnlockBox_2"); two && two->ActiveSelf())
        UnlockBox(*two, true);
    else if (SceneObject* three = Part("Button_UnlockBox_3"); three && three->ActiveSelf())
        UnlockBox(*three, true);
    else if (gameCtrl)
        gameCtrl->ItemClearOutPoint();
    Global().ModifyRiviveTime(1, true);
    SetShown("Win_Lose", false);
}

void GameUI::GrayAddOutPointButton() {
    if (SceneObject* item = Part("Bottom_ButtonGroup/Item_AddOutPoint"))
        if (auto* image = item->GetComponent<engine::UIImage>()) image->sprite = "Texture/UI/AddOutPoint-Gray";
}

void GameUI::HideDestroyPlaneTip() { SetShown("Win_DestroyPlaneTip", false); }

// ---- items and unlocks ------------------------------------------------------------

void GameUI::ButtonAddOutPoint() {
    if (Global().addOutPointNum > 0)
        AddOuPoint(-1);
    else if (auto* sdk = Advert<startup::SdkUI>())
        sdk->Btn_AddOutPoint();
}

void GameUI::ButtonDestroyPlane() {
    if (Global().destroyPlaneNum > 0)
        DestroyPlane(-1);
    else if (auto* sdk = Advert<startup::SdkUI>())
        sdk->Btn_DestroyPlane();
}

void GameUI::ButtonClearOutPoint() {
    if (!gameCtrl || gameCtrl->outScrewList.empty()) {
        ShowMessage("Tip_NoScrew");
        return;
    }
    if (Global().clearOutPointNum > 0)
        ClearOutPoint(-1);
    else if (auto* sdk = Advert<startup::SdkUI>())
        sdk->Btn_ClearOutPoint();
}

void GameUI::AddOuPoint(int32_t addNum) {
    if (!gameCtrl || !gameCtrl->ItemAddOutPoint()) {
        ShowMessage("Tip_FullPoint");
        return;
    }
    Global().ModifyAddOutPointNum(addNum, true);
    CheckItemNum();
    PlayButtonSound();
}

void GameUI::DestroyPlane(int32_t num) {
    Global().ModifyDestroyPlaneNum(num, true);
    CheckItemNum();
    PlayButtonSound();
    SetShown("Win_DestroyPlaneTip", true);
    RestartAnimation("Win_DestroyPlaneTip");
    if (gameCtrl) gameCtrl->ItemDestroyPlane();
}

void GameUI::ClearOutPoint(int32_t num) {
    Global().ModifyClearOutPointNum(num, true);
    CheckItemNum();
    PlayButtonSound();
    if (gameCtrl) gameCtrl->ItemClearOutPoint();
}

void GameUI::UnlockBox(SceneObject& unlockButton, bool isReborn) {
    const std::string& name = unlockButton.Name();
    // The last character of the button's name is the box position it opens.
    if (name.empty() || name.back() < '0' || name.back() > '9' || !gameCtrl) return;
    if (gameCtrl->UnlockBox(name.back() - '0', isReborn)) unlockButton.SetActive(false);
}

void GameUI::UnlockBox() {
    if (SceneObject* pressed = engine::ui::Selected(GetWorld())) UnlockBox(*pressed, false);
}

// ---- stocks and tip marks ---------------------------------------------------------

void GameUI::ShowStock(std::string_view item, int32_t stock) const {
    const std::string badge = "Bottom_ButtonGroup/" + std::string(item) + "/ItemNum";
    // A badge hidden at 0 stays hidden: within a scene a stock only falls or stays.
    if (stock <= 0)
        SetShown(badge, false);
    else
        SetText(badge + "/Text", "x" + std::to_string(stock));
}

void GameUI::CheckItemNum() {
    const int32_t add = Global().addOutPointNum;
    ShowStock("Item_AddOutPoint", add);
    SetShown("Bottom_ButtonGroup/Item_AddOutPoint/Video", add <= 0);
    ShowStock("Item_DestroyPlane", Global().destroyPlaneNum);
    ShowStock("Item_ClearOutPoint", Global().clearOutPointNum);
}

void GameUI::CheckGetTipMark() {
    const bool wanted = Global().turnTableTime < Global().maxTurnTableTime || Global().CanGetTaskAward();
    SetShown("Top_ButtonGroup/Button_Option/TipMark", wanted);
    SetShown("Win_Option/Window/TipMark", wanted);
}

// ---- options ----------------------------------------------------------------------

void GameUI::OpenOptionWin() { OpenWindow("Win_Option"); }
void GameUI::CloseOptionWin() { CloseWindow("Win_Option"); }
void GameUI::OpenSetBGWin() { OpenWindow("Win_SetBG"); }
void GameUI::CloseSetBGWin() { CloseWindow("Win_SetBG"); }

void GameUI::ShowSwitch(std::string_view row, bool on) const {
    const std::string at = "Win_Option/Window/" + std::string(row);
    SetShown(at + "/Button_On", on);
    SetShown(at + "/Button_Off", !on);
}

void GameUI::CheckSwitch() {
    ShowSwitch("Music", Global().GetMusicVolume() == 1.0f);
    ShowSwitch("Sound", Global().GetSoundVolume() == 1.0f);
    ShowSwitch("Shake", Global().GetShake() == 1);
}

// Turning a volume on clicks at the new volume; turning it off stays silent.
void GameUI::SwitchVolume(std::string_view row, bool on, void (game::GlobalManager::*change)(float)) {
    ShowSwitch(row, on);
    (Global().*change)(on ? 1.0f : 0.0f);
    if (on) PlayButtonSound();
}

void GameUI::MusicOpen() { SwitchVolume("Music", true, &game::GlobalManager::ChangeMusicVolume); }
void GameUI::MusicClose() { SwitchVolume("Music", false, &game::GlobalManager::ChangeMusicVolume); }
void GameUI::SoundOpen() { SwitchVolume("Sound", true, &game::GlobalManager::ChangeSoundVolume); }
void GameUI::SoundClose() { SwitchVolume("Sound", false, &game::GlobalManager::ChangeSoundVolume); }

void GameUI::ShakeOpen() {
    PlayButtonSound();
    ShowSwitch("Shake", true);
    Global().ChangeShake(1);
    engine::Haptics::Pulse();
}

void GameUI::ShakeClose() {
    PlayButtonSound();
    ShowSwitch("Shake", false);
    Global().ChangeShake(0);
}

// ---- leaving ----------------------------------------------------------------------

void GameUI::NextLevel() {
    PlayButtonSound();
    GetWorld().ReloadScene();
}

void GameUI::ButtonRestart() {
    Global().isRestart = true;
    PlayButtonSound();
    GetWorld().ReloadScene();
}

void GameUI::ButtonBackToMain() {
    PlayButtonSound();
    GetWorld().LoadScene("MainScene");
}

}  // namespace playui
