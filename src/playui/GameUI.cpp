#include "playui/GameUI.h"

#include "board/GameCtrl.h"
#include "engine/io/Localization.h"
#include "engine/io/Log.h"
#include "engine/scene/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "engine/ui/WindowOpenAnimation.h"
#include "state/GlobalManager.h"

namespace playui {
using engine::SceneObject;

namespace {
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }
std::string Localized(std::string_view key) { return engine::Localization::Get("UILocalization", key); }
}  // namespace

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

void GameUI::OnStart() {
    if (Global().nowLevel > Global().maxLevel) {
        SceneObject& end = GetWorld().Instantiate("Prefab/UI/EndUI", &Object());
        end.SetLocalPosition({0, 0, 0});
        end.SetLocalScale({1, 1, 1});
        if (auto* back = end.Find("Button_Back"))
            back->GetComponent<engine::UIButton>()->AddListener([this] { ButtonBackToMain(); });
        return;
    }
    std::string caption = Localized("Game_Level");
    const std::string level = std::to_string(Global().nowLevel);
    for (size_t at = caption.find('N'); at != std::string::npos; at = caption.find('N', at + level.size()))
        caption.replace(at, 1, level);
    SetText("Top_ButtonGroup/LevelText", caption);
    const std::string picture = "Texture/UI/Collect/" + level;
    for (const char* path : {"Progress/Image", "Progress/Image/LightImage"})
        if (SceneObject* o = Part(path))
            if (auto* image = o->GetComponent<engine::UIImage>()) image->sprite = picture;
}

engine::Task GameUI::ChangeProgressNum(int32_t num) {
    co_await engine::Wait(0.6);
    shownProgress = num;
    SetText("Progress", std::to_string(num) + "%");
    if (SceneObject* light = Part("Progress/Image/LightImage"))
        if (auto* image = light->GetComponent<engine::UIImage>()) image->fillAmount = float(num) / 100.0f;
    RestartAnimation("Progress/Image");
    GetWorld().Instantiate("Prefab/Sound/GetGold");
    if (SceneObject* picture = Part("Progress/Image"))
        GetWorld().Instantiate("Prefab/FX/ProgressFX").SetPosition(picture->Position());
}

engine::Task GameUI::OpenSccessWinDelay() {
    co_await engine::Wait(0.9);
    if (SceneObject* win = Part("Win_Success")) win->SetActive(true);
    RestartAnimation("Win_Success/Window");
    GetWorld().Instantiate("Prefab/Sound/Win");
}

void GameUI::OpenLoseWin() {
    SceneObject* win = Part("Win_Lose");
    if (!win || win->ActiveSelf()) return;
    const bool canUnlock = (Part("Button_UnlockBox_2") && Part("Button_UnlockBox_2")->ActiveSelf()) ||
                           (Part("Button_UnlockBox_3") && Part("Button_UnlockBox_3")->ActiveSelf());
    SetText("Win_Lose/Window/Mask/Text", Localized(canUnlock ? "Lose_UnlockBox" : "Lose_ClearPoint"));
    win->SetActive(true);
    for (const char* path : {"Win_Lose/Window", "Win_Lose/Window/Title/Line", "Win_Lose/Window/Title/Circle",
                             "Win_Lose/Window/Mask/Text"})
        RestartAnimation(path);
    if (SceneObject* kid = Part("Win_Lose/Window/Mask/KidAni"))
        if (auto* a = kid->GetComponent<engine::Animator>(); a && a->HasState("KidAni")) a->Play("KidAni");
    GetWorld().Instantiate("Prefab/Sound/Lose");
}

void GameUI::GrayAddOutPointButton() {
    if (SceneObject* item = Part("Bottom_ButtonGroup/Item_AddOutPoint"))
        if (auto* image = item->GetComponent<engine::UIImage>()) image->sprite = "Texture/UI/AddOutPoint-Gray";
}

void GameUI::HideDestroyPlaneTip() {
    if (SceneObject* tip = Part("Win_DestroyPlaneTip")) tip->SetActive(false);
}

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
    if (GetWorld().HasScene("MainScene"))
        GetWorld().LoadScene("MainScene");
    else
        GetWorld().ReloadScene();  // until the main menu exists, back means the level again
}

}  // namespace playui
