#include "playui/GameUI.h"

#include <algorithm>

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
// The window a path leads into: its first name.
std::string_view WindowOf(std::string_view path) { return path.substr(0, path.find('/')); }
}  // namespace

// ---- windows built when first needed ----------------------------------------------

void GameUI::DeferWindow(std::string name, std::function<void(SceneObject&)> build) {
    unbuilt.push_back({std::move(name), std::move(build)});
}

bool GameUI::IsBuilt(std::string_view window) const {
    return std::none_of(unbuilt.begin(), unbuilt.end(), [&](const DeferredWindow& d) { return d.name == window; });
}

void GameUI::BuildWindow(std::string_view name) {
    const auto it = std::find_if(unbuilt.begin(), unbuilt.end(), [&](const DeferredWindow& d) { return d.name == name; });
    if (it == unbuilt.end()) return;
    DeferredWindow window = std::move(*it);
    unbuilt.erase(it);
    if (SceneObject* root = Object().FindPart(window.name)) {
        window.build(*root);
        ShowBuiltWindow(window.name);
    }
}

// A window built late shows what it would have shown had it been built with the screen.
void GameUI::ShowBuiltWindow(std::string_view name) {
    if (!playing) return;
    if (name == "Win_Option") {
        CheckSwitch();
        ShowOptionTipMark();
    } else if (name == "Win_Success") {
        ShowSuccessLevel();
    }
}

SceneObject* GameUI::Find(std::string_view path) {
    BuildWindow(WindowOf(path));
    return Object().Find(path);
}

SceneObject* GameUI::Part(std::string_view path) const {
    const std::string_view window = WindowOf(path);
    if (window.size() < path.size() && !IsBuilt(window)) return nullptr;
    return Object().FindPart(path);
}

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

void GameUI::OpenWindow(std::string_view path) {
    PlayButtonSound();
    BuildWindow(path);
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
        playing = true;
        ShowLevel();
        CheckItemNum();
        CheckGetTipMark();
        // A window looked into before the first frame (by a script) was built before
        // the record was shown.
        for (const char* window : {"Win_Option", "Win_Success"})
            if (IsBuilt(window)) ShowBuiltWindow(window);
    }
    if (Global().isRestart) {
        Global().isRestart = false;
        StartCoroutine(ShowInterstitialLater());
    }
}

void GameUI::OnDestroy() {
    if (playing) Global().CheckGetTipEvent.Unsubscribe(WeakSelf<GameUI>(), &GameUI::CheckGetTipMark);
}

void GameUI::ShowLevel() {
    // Kept for the success window: the record moves on when the level is won, before
    // that window is built.
    shownLevel = Global().nowLevel;
    SetText("Top_ButtonGroup/LevelText", engine::Localization::WithNumber(L("Game_Level"), std::to_string(shownLevel)));
    for (const char* path : {"Progress/Image", "Progress/Image/LightImage"}) ShowLevelPicture(path);
}

void GameUI::ShowLevelPicture(std::string_view path) const {
    if (SceneObject* o = Part(path))
        if (auto* image = o->GetComponent<engine::UIImage>()) image->sprite = "Texture/UI/Collect/" + std::to_string(shownLevel);
}

// The success window shows the level's picture and names the level that follows, when there is one.
void GameUI::ShowSuccessLevel() {
    ShowLevelPicture("Win_Success/Window/Picture");
    const int32_t next = shownLevel + 1;
    const bool levelFollows = next <= Global().maxLevel;
    SetShown("Win_Success/Window/NextLevel", levelFollows);
    SetText("Win_Success/Window/NextLevel", engine::Localization::WithNumber(L("Win_NextLevel"), std::to_string(next)));
    // After the last level the button leads to the end screen, not to a level.
    SetText("Win_Success/Window/Button_Next/Text", L(levelFollows ? "Button_Next" : "Button_Continue"));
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
    BuildWindow("Win_Success");
    SetShown("Win_Success", true);
    RestartAnimation("Win_Success/Window");
    GetWorld().Instantiate("Prefab/Sound/Win");
}

void GameUI::OpenSuccessWin() { StartCoroutine(OpenSccessWinDelay()); }

void GameUI::OpenLoseWin() {
    BuildWindow("Win_Lose");
    SceneObject* win = Part("Win_Lose");
    if (!win || win->ActiveSelf()) return;
    SetText("Win_Lose/Window/Mask/Text", L(RevivingUnlockButton() ? "Lose_UnlockBox" : "Lose_ClearPoint"));
    win->SetActive(true);
    for (const char* path : {"Win_Lose/Window", "Win_Lose/Window/Title/Line", "Win_Lose/Window/Title/Circle",
                             "Win_Lose/Window/Mask/Text"})
        RestartAnimation(path);
    if (SceneObject* kid = Part("Win_Lose/Window/Mask/KidAni"))
        if (auto* a = kid->GetComponent<engine::Animator>(); a && a->HasState("KidAni")) a->Play("KidAni");
    GetWorld().Instantiate("Prefab/Sound/Lose");
}

void GameUI::ButtonReborn() {
    if (SceneObject* unlock = RevivingUnlockButton())
        UnlockBox(*unlock, true);
    else if (gameCtrl)
        gameCtrl->ItemClearOutPoint();
    Global().ModifyRiviveTime(1, true);
    SetShown("Win_Lose", false);
}

// The first unlock button still shown, when opening its position now deals a box: a
// position left empty would free no slot, so the revive clears them instead.
SceneObject* GameUI::RevivingUnlockButton() const {
    if (!UnlockDealsBox()) return nullptr;
    for (const char* path : {"Button_UnlockBox_2", "Button_UnlockBox_3"})
        if (SceneObject* button = Part(path); button && button->ActiveSelf()) return button;
    return nullptr;
}

bool GameUI::UnlockDealsBox() const { return gameCtrl && gameCtrl->ScrewsNeedAnotherBox(); }

void GameUI::GrayAddOutPointButton() {
    if (SceneObject* item = Part("Bottom_ButtonGroup/Item_AddOutPoint"))
        if (auto* image = item->GetComponent<engine::UIImage>()) image->sprite = "Texture/UI/AddOutPoint-Gray";
}

void GameUI::HideDestroyPlaneTip() { SetShown("Win_DestroyPlaneTip", false); }

// ---- items and unlocks ------------------------------------------------------------

// Once the last screw is gone the success window is on its way: an item or unlock
// taken then would be spent on a board that is already cleared.
bool GameUI::LevelWon() const { return gameCtrl && gameCtrl->IsWon(); }

void GameUI::ButtonAddOutPoint() {
    if (LevelWon()) return;
    if (Global().addOutPointNum > 0)
        AddOuPoint(-1);
    else if (gameCtrl && gameCtrl->OutPointsFull())
        ShowMessage("Tip_FullPoint");  // an advert now would pay for nothing
    else if (auto* sdk = Advert<startup::SdkUI>())
        sdk->Btn_AddOutPoint();
}

void GameUI::ButtonDestroyPlane() {
    // The item already used waits for its plate: a second one would be spent for nothing.
    if (LevelWon() || (gameCtrl && gameCtrl->isChoosePlane)) return;
    if (Global().destroyPlaneNum > 0)
        DestroyPlane(-1);
    else if (auto* sdk = Advert<startup::SdkUI>())
        sdk->Btn_DestroyPlane();
}

void GameUI::ButtonClearOutPoint() {
    if (LevelWon()) return;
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
    CloseLoseWinOnceSlotFree();
}

void GameUI::DestroyPlane(int32_t num) {
    Global().ModifyDestroyPlaneNum(num, true);
    CheckItemNum();
    PlayButtonSound();
    if (SceneObject* tip = Find("Win_DestroyPlaneTip")) tip->SetActive(true);  // built the first time
    RestartAnimation("Win_DestroyPlaneTip");
    if (gameCtrl) gameCtrl->ItemDestroyPlane();
}

void GameUI::ClearOutPoint(int32_t num) {
    Global().ModifyClearOutPointNum(num, true);
    CheckItemNum();
    PlayButtonSound();
    if (gameCtrl) gameCtrl->ItemClearOutPoint();
    CloseLoseWinOnceSlotFree();
}

void GameUI::UnlockBox(SceneObject& unlockButton, bool isReborn) {
    const std::string& name = unlockButton.Name();
    // The last character of the button's name is the box position it opens.
    if (name.empty() || name.back() < '0' || name.back() > '9' || !gameCtrl) return;
    if (!gameCtrl->UnlockBox(name.back() - '0', isReborn)) return;
    unlockButton.SetActive(false);
    CloseLoseWinOnceSlotFree();
}

// An advert asked for while a screw was still flying into the last free slot pays
// after that landing has opened the lose window: once its effect frees a slot the
// level goes on, as after a revive.
void GameUI::CloseLoseWinOnceSlotFree() const {
    if (gameCtrl && int32_t(gameCtrl->outScrewList.size()) < gameCtrl->maxOutPointNum) SetShown("Win_Lose", false);
}

void GameUI::UnlockBox() {
    if (SceneObject* pressed = engine::ui::Selected(GetWorld())) UnlockBox(*pressed, false);
}

// The advert is asked for only when the position it opens gets a box: with room in the
// live boxes for every screw left, the position would stay empty.
void GameUI::ButtonUnlockBox() {
    if (LevelWon()) return;
    if (!UnlockDealsBox())
        ShowMessage("Tip_BoxesEnough");
    else if (auto* sdk = Advert<startup::SdkUI>())
        sdk->Btn_Unlock();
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
    tipMarkWanted = Global().turnTableTime < Global().maxTurnTableTime || Global().CanGetTaskAward();
    SetShown("Top_ButtonGroup/Button_Option/TipMark", tipMarkWanted);
    ShowOptionTipMark();
}

void GameUI::ShowOptionTipMark() const { SetShown("Win_Option/Window/TipMark", tipMarkWanted); }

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

bool GameUI::SettingOn(std::string_view row) {
    if (row == "Music") return Global().GetMusicVolume() == 1.0f;
    if (row == "Sound") return Global().GetSoundVolume() == 1.0f;
    return row == "Shake" && Global().GetShake() == 1;
}

void GameUI::CheckSwitch() {
    for (const char* row : {"Music", "Sound", "Shake"}) ShowSwitch(row, SettingOn(row));
}

// Past the last level the rows keep the look they are built with: both toggles, the
// on one found first.
bool GameUI::ShowsSwitchOn(std::string_view row) const { return !playing || SettingOn(row); }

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
