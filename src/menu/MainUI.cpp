/*
 * Runs the main menu from the record that GlobalManager holds, finding windows and their parts by
 * path below its own object. OnStart subscribes to two record events and then brings switches,
 * marks, skins and the album in line with the record; later the events and the buttons' handlers
 * keep them so. Buttons open and close windows through OpenWin and CloseWin, except where a window
 * needs its own steps. The prize message is opened by a free function, from any window beside it,
 * and closed by CloseGetPriceWin. StartGame and DeleteSave change the record first and load a
 * scene afterwards.
 */
#include "menu/MainUI.h"

#include <charconv>

#include "engine/io/Application.h"
#include "engine/io/Haptics.h"
#include "engine/scene/Animator.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "menu/MenuParts.h"
#include "menu/RankUI.h"
#include "menu/TurntableUI.h"
#include "menu/WeeklyTaskUI.h"
#include "startup/XiaoMiLogin.h"
#include "state/GetCurrTime.h"
#include "state/GlobalManager.h"

namespace menu {
using engine::SceneObject;

namespace {
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }

constexpr const char* kContent = "Win_Collect/Window/Scroll View/Viewport/Content";

struct SkinUnlock {
    int skin;
    int32_t level;
    const char* rate;
};
// Rows must rise by level: CheckLoceSkin writes the rate of each row reached, so the last one
// written stands. At level 45 the rows for 10, 20 and 40 pass and the text ends as "4/6".
constexpr SkinUnlock kSkinUnlocks[] = {{1, 10, "2/6"}, {2, 20, "3/6"}, {3, 40, "4/6"}, {4, 60, "5/6"}, {5, 80, "6/6"}};
}  // namespace

SceneObject& MainUI::Win(std::string_view path) const { return Part(Object(), path); }

void MainUI::OnStart() {
    auto self = WeakSelf<MainUI>();
    Global().LoginDateEvent.Subscribe(self, &MainUI::LoginSeccess);
    Global().CheckGetTipEvent.Subscribe(self, &MainUI::CheckGetTipMark);
    GetCurrTime();
    StartCoroutine(InitCollect());
    CheckLoceSkin();
    // The event handlers are also called directly here, so the first state of the menu does not
    // wait for an event.
    LoginSeccess();
    CheckSwitch();
    CheckGetTipMark();
    ShowEndMarkers();
}

// Mirrors the subscriptions in OnStart; a handler added there needs its line here too.
void MainUI::OnDestroy() {
    auto self = WeakSelf<MainUI>();
    Global().LoginDateEvent.Unsubscribe(self, &MainUI::LoginSeccess);
    Global().CheckGetTipEvent.Unsubscribe(self, &MainUI::CheckGetTipMark);
}

void MainUI::GetCurrTime() {
    if (auto* time = Object().GetComponent<game::GetCurrTime>()) time->GetNowTime("login");
}

void MainUI::ShowEndMarkers() {
    const int32_t level = Global().nowLevel;
    // The marks are only turned on here, never off: up to level 100 both stay as the scene has
    // them.
    if (level >= 101 && level <= 200)
        if (SceneObject* end = objEnd1.Get()) end->SetActive(true);
    if (level >= 201)
        if (SceneObject* end = objEnd2.Get()) end->SetActive(true);
}

// ---- windows -------------------------------------------------------------------

void MainUI::OpenWin(SceneObject& window) {
    PlayButtonSound(GetWorld());
    if (!window.ActiveSelf()) window.SetActive(true);
    // Called for a window that is already active too, so opening it again replays its opening.
    RestartOpening(window);
}

void MainUI::CloseWin(SceneObject& window) {
    PlayButtonSound(GetWorld());
    window.SetActive(false);
}

void MainUI::OpenOptionWin() { OpenWin(Win("Win_Option")); }
void MainUI::CloseOptionWin() { CloseWin(Win("Win_Option")); }
void MainUI::OpenSignInWin() { OpenWin(Win("Win_SignIn")); }
void MainUI::CloseSignInWin() { CloseWin(Win("Win_SignIn")); }
void MainUI::OpenSkinWin() { OpenWin(Win("Win_MySkin")); }
void MainUI::CloseSkinWin() { CloseWin(Win("Win_MySkin")); }
void MainUI::OpenCollectWin() { OpenWin(Win("Win_Collect")); }
void MainUI::CloseCollectWin() { CloseWin(Win("Win_Collect")); }
void MainUI::OpenFavoritesWin() { OpenWin(Win("Win_Favorites")); }
void MainUI::CloseFavoritesWin() { CloseWin(Win("Win_Favorites")); }

void MainUI::OpenRankWin() {
    if (SceneObject* rank = rankUI.Get()) OpenWin(*rank);
    StartCoroutine(ShowRankDelay());
}

void MainUI::CloseRankWin() {
    if (SceneObject* rank = rankUI.Get()) CloseWin(*rank);
}

engine::Task MainUI::ShowRankDelay() {
    // The reference is resolved after the wait, since the window may be gone by then. Whether it
    // is still open is not asked.
    co_await engine::Wait(0.1);
    if (SceneObject* rank = rankUI.Get())
        if (auto* ui = rank->GetComponent<RankUI>()) ui->ShowScore();
}

void MainUI::OpenTurntableWin() {
    SceneObject& window = Win("Win_Turntable");
    OpenWin(window);
    if (auto* turntable = window.GetComponent<TurntableUI>()) turntable->CheckTurnTableTime();
}

void MainUI::CloseTurntableWin() { CloseWin(Win("Win_Turntable")); }

void MainUI::OpenWeeklyTasksWin() {
    SceneObject& window = Win("Win_WeeklyTasks");
    OpenWin(window);
    if (auto* tasks = window.GetComponent<WeeklyTaskUI>()) tasks->RefreshTask();
}

void MainUI::CloseWeeklyTasksWin() { CloseWin(Win("Win_WeeklyTasks")); }

// Goes round OpenWin: the contract gets the button sound but no restart of an opening.
void MainUI::OpenPrivateWin() {
    PlayButtonSound(GetWorld());
    SceneObject& window = Win("PrivateContract");
    if (!window.ActiveSelf()) window.SetActive(true);
}

void MainUI::ClosePrivateWin() {
    PlayButtonSound(GetWorld());
    Win("PrivateContract").SetActive(false);
}

void MainUI::GoPrivateURL() { engine::Application::OpenURL(kPrivacyPolicyURL); }

void MainUI::CloseGetPriceWin() {
    Win("PrizeMassage").SetActive(false);
    SceneObject& turntable = Win("Win_Turntable");
    // A prize can be won from another window; the wheel is reset only if it is the one open behind
    // the message.
    if (turntable.ActiveSelf())
        if (auto* ui = turntable.GetComponent<TurntableUI>()) ui->ResetTurntable();
}

namespace {
// A network warning opens over the whole screen, above the menu root; one opened while
// the prize was being won (a spin's time request failed) would hide the prize. It moves
// just under the message instead, still over every menu window, and shows again once
// the prize is taken.
void MoveWarningsUnder(SceneObject& message) {
    SceneObject& menuRoot = *message.Parent();
    SceneObject* screen = menuRoot.Parent();
    if (!screen) return;
    // Gathered first and moved afterwards, because SetParent changes the list of children being
    // walked.
    std::vector<SceneObject*> warnings;
    for (SceneObject* o : screen->Children())
        if (o->Name() == "Warning_Massage" && !o->IsDestroyed()) warnings.push_back(o);
    for (SceneObject* warning : warnings) {
        warning->SetParent(&menuRoot, false);
        // The warning takes the message's place and pushes it up by one. With the message at 5,
        // the first warning lands at 5 and the message at 6, where the next warning goes in. So
        // the index has to be read again for each warning.
        warning->SetSiblingIndex(message.SiblingIndex());
    }
}
}  // namespace

void OpenGetPriceWin(SceneObject& callingWindow, const std::string& priceName, int32_t priceNum) {
    SceneObject& message = Part(*callingWindow.Parent(), "PrizeMassage");
    MoveWarningsUnder(message);
    SetSprite(Part(message, "Window/PriceImg"), "Texture/Prize/" + priceName);
    SetText(Part(message, "Window/PriceNum"), "x" + std::to_string(priceNum));
    engine::World& world = callingWindow.GetWorld();
    PlayButtonSound(world);
    message.SetActive(true);
    RestartOpening(message);
    // The title slides along its local x axis (its anchored position) to 0.
    SceneObject& title = Part(message, "Title");
    auto* place = title.GetComponent<engine::RectTransform>();
    if (!place) throw std::runtime_error("\"" + title.Path() + "\" is not an interface element");
    const float from = place->anchoredPosition.x;
    // The tween outlives this call, so its callbacks hold a reference they can check instead of
    // the object itself.
    engine::ObjRef titleRef = title.Ref();
    world.GetTweens().Custom(
        title,
        [titleRef, from](float t) {
            // With `from` at 400, t = 0.25 gives 300 and t = 1 gives 0. OutBack runs a little past
            // 1 before it settles, so at t = 1.05 the title stands at -20, just beyond its goal.
            if (SceneObject* o = titleRef.Get()) o->GetComponent<engine::RectTransform>()->anchoredPosition.x = from * (1 - t);
        },
        {.duration = 0.3f, .ease = engine::Ease::OutBack, .onComplete = [titleRef] {
             if (SceneObject* o = titleRef.Get())
                 if (auto* shine = o->GetComponent<engine::Animator>()) shine->Restart();
         }});
}

// ---- record-driven parts -------------------------------------------------------

void MainUI::LoginSeccess() {
    if (auto* tasks = Win("Win_WeeklyTasks").GetComponent<WeeklyTaskUI>()) tasks->RefreshTask();
}

void MainUI::CheckGetTipMark() {
    Win("Top_ButtonGroup/Button_TurnTable/TipMark").SetActive(Global().CanGetTurnTable());
    Win("Top_ButtonGroup/Button_WeeklyTasks/TipMark").SetActive(Global().CanGetTaskAward());
}

// Exactly one of the row's two buttons is active afterwards; this changes the picture only, and
// the callers store the setting.
void MainUI::ShowSwitch(std::string_view row, bool on) {
    const std::string base = "Win_Option/Window/" + std::string(row);
    Win(base + "/Button_On").SetActive(on);
    Win(base + "/Button_Off").SetActive(!on);
}

void MainUI::CheckSwitch() {
    // The handlers below store only 0 or 1, so the exact comparison holds for them; a volume in
    // between, such as 0.5, would show as off.
    ShowSwitch("Music", Global().GetMusicVolume() == 1.0f);
    ShowSwitch("Sound", Global().GetSoundVolume() == 1.0f);
    ShowSwitch("Shake", Global().GetShake() == 1);
}

void MainUI::MusicOpen() {
    ShowSwitch("Music", true);
    Global().ChangeMusicVolume(1);
    PlayButtonSound(GetWorld());
}

void MainUI::MusicClose() {
    ShowSwitch("Music", false);
    Global().ChangeMusicVolume(0);
}

void MainUI::SoundOpen() {
    ShowSwitch("Sound", true);
    // Raised before the button sound, so that the sound plays at the new volume. SoundClose plays
    // none.
    Global().ChangeSoundVolume(1);
    PlayButtonSound(GetWorld());
}

void MainUI::SoundClose() {
    ShowSwitch("Sound", false);
    Global().ChangeSoundVolume(0);
}

void MainUI::ShakeOpen() {
    PlayButtonSound(GetWorld());
    ShowSwitch("Shake", true);
    Global().ChangeShake(1);
    // Lets the player feel the setting as it goes on; ShakeClose gives no pulse.
    engine::Haptics::Pulse();
}

void MainUI::ShakeClose() {
    PlayButtonSound(GetWorld());
    ShowSwitch("Shake", false);
    Global().ChangeShake(0);
}

void MainUI::CheckLoceSkin() {
    // The count below the first row of the table; the loop overwrites it from level 10 on.
    SetText(Win("Win_MySkin/Window/Rate/RateNum"), "1/6");
    const int32_t level = Global().nowLevel;
    for (const SkinUnlock& row : kSkinUnlocks) {
        if (level < row.level) continue;
        const std::string card = "Win_MySkin/Window/Scroll View/Viewport/Content/Skin-" + std::to_string(row.skin);
        // Locks are only ever taken off here. They come back with a fresh scene, which is why
        // DeleteSave reloads it.
        Win(card + "/Lock").SetActive(false);
        SetInteractable(Win(card), true);
        SetText(Win("Win_MySkin/Window/Rate/RateNum"), row.rate);
    }
}

engine::Task MainUI::InitCollect() {
    // Copied once, as the filling lasts many frames: the count and the gray entries then rest on
    // the same numbers.
    const int32_t nowLevel = Global().nowLevel, maxLevel = Global().maxLevel;
    SetText(Win("Win_Collect/Window/Rate/RateNum"), std::to_string(nowLevel) + "/" + std::to_string(maxLevel));
    auto* list = Win(kContent).GetComponent<engine::UIScrollContent>();
    for (int32_t n = 1; n <= maxLevel; ++n) {
        // One entry a frame spreads the cost of making them; the first needs no wait, so 100
        // levels take 99 waits. With a maxLevel of 0 the list stays empty.
        if (n > 1) co_await engine::NextFrame();
        SceneObject& entry = GetWorld().Instantiate("Prefab/Collect/Collect");
        entry.SetParent(&Win(kContent), true);
        entry.SetLocalScale({1, 1, 1});
        const std::string number = std::to_string(n);
        SetSprite(Part(entry, "Image"), "Texture/UI/Collect/" + number);
        SetText(Part(entry, "ID"), "No." + number);
        // At nowLevel 5, entries 1 to 4 stay clear and 5 and on are grayed.
        if (n >= nowLevel) Part(entry, "Gray").SetActive(true);
        // Placed at once: a list lays itself out only while it runs, before the entry
        // of the frame is added, so an album open while it fills would show that entry
        // where it was made; and a hidden album opens as the picture the menu composes
        // of it while it waits.
        if (list) list->Layout();
    }
}

// ---- leaving the menu ----------------------------------------------------------

std::optional<int32_t> ParseLevelNumber(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // from_chars accepts a minus but no plus, so the plus is taken off by hand. Without the second
    // test "+-5" would then pass as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the "a" and gives none, as do an empty text
    // and a number too big for 32 bits. "-3" is a valid result here; StartGame is what turns it
    // down.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Without a jump field, or with an entry that is no usable number, the stored level is played. A
// usable one is stored and saved before the scene is loaded.
void MainUI::StartGame() {
    if (SceneObject* jump = Object().Find("GoLevelText"))
        if (auto* field = jump->GetComponent<engine::UIInputField>())
            // There is no level below the first: such a number leaves the level as it is.
            if (auto level = ParseLevelNumber(field->text); level && *level >= 1) {
                Global().nowLevel = *level;
                Global().Save();
            }
    PlayButtonSound(GetWorld());
    GetWorld().LoadScene("GameScene");
}

void MainUI::QuitGame() {
    // Leaving is handed to the store bridge; without that object the button does nothing.
    if (SceneObject* login = XiaomiLoginOBJ.Get())
        if (auto* store = login->GetComponent<startup::XiaoMiLogin>()) store->UserExit();
}

void MainUI::DeleteSave() {
    // The order matters: the files go first, Load then renews the record in memory, and the
    // reloaded scene builds the menu from that record in OnStart.
    Global().DeletePlayerSavaFiles();
    Global().Load();
    GetWorld().ReloadScene();
}

}  // namespace menu
