/*
 * Drives the start-up as a chain of events. OnStart subscribes to the game's events and then
 * either logs in or asks for the privacy agreement first. StartInit sets the language, asks for
 * the record and starts a short timer; the loaded record in turn triggers the time request. The
 * record, the time answer and the timer each add a share to the progress bar, whose value is the
 * only count of what is finished, and filling it changes the scene. Failures of the log-in and of
 * the time request meet in OfferRetry.
 */
#include "startup/FirstUI.h"

#include <algorithm>
#include <stdexcept>

#include "engine/io/Application.h"
#include "engine/io/Localization.h"
#include "engine/io/Preferences.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "startup/XiaoMiLogin.h"
#include "state/GetCurrTime.h"
#include "state/GlobalManager.h"

namespace startup {
namespace {
constexpr const char* kChinese = "Chinese (Simplified) (zh)";
constexpr const char* kEnglish = "English (en)";

// A missing component is a mistake in the scene's set-up, so it throws with the object's path
// instead of returning null.
template <class T>
T& Need(engine::SceneObject& o, const char* what) {
    if (auto* c = o.GetComponent<T>()) return *c;
    throw std::runtime_error(o.Path() + " has no " + what);
}
}  // namespace

// The subscriptions come before the log-in is started, so that an answer or failure arriving at
// once already finds its handler.
void FirstUI::OnStart() {
    GetWorld().GetTime().targetFrameRate = 60;
    auto self = WeakSelf<FirstUI>();
    auto& global = game::GlobalManager::Instance();
    global.LoadSeccessEvent.Subscribe(self, &FirstUI::LoadSeccess);
    global.LoadFailEvent.Subscribe(self, &FirstUI::LoadFail);
    global.LoginDateEvent.Subscribe(self, &FirstUI::LoginSeccess);
    global.AdLoadFailedEvent.Subscribe(self, &FirstUI::LoginFailed);
    Need<game::GetCurrTime>(Object(), "GetCurrTime").FailureShown.Subscribe(self, &FirstUI::TimeFailed);
    // An unset "firstPlay" reads as 0 and opens the agreement; the log-in then waits until
    // AgreePrivite.
    if (engine::Preferences::GetInt("firstPlay", 0) != 0)
        Login().UserLogin();
    else
        OpenUserPriviteWin();
}

void FirstUI::OnDestroy() {
    auto self = WeakSelf<FirstUI>();
    auto& global = game::GlobalManager::Instance();
    global.LoadSeccessEvent.Unsubscribe(self, &FirstUI::LoadSeccess);
    global.LoadFailEvent.Unsubscribe(self, &FirstUI::LoadFail);
    global.LoginDateEvent.Unsubscribe(self, &FirstUI::LoginSeccess);
    global.AdLoadFailedEvent.Unsubscribe(self, &FirstUI::LoginFailed);
    // Looked up without Need, so that an object lacking the component can still be torn down
    // without an exception.
    if (auto* time = Object().GetComponent<game::GetCurrTime>()) time->FailureShown.Unsubscribe(self, &FirstUI::TimeFailed);
}

XiaoMiLogin& FirstUI::Login() const {
    engine::SceneObject* o = XiaomiLoginOBJ.Get();
    if (!o) throw std::runtime_error(Object().Path() + ": XiaomiLoginOBJ is not set");
    return Need<XiaoMiLogin>(*o, "XiaoMiLogin");
}

engine::UISlider& FirstUI::Bar() const { return Need<engine::UISlider>(Object().Require("Progress"), "UISlider"); }

void FirstUI::ShowChild(const char* path, bool shown) const { Object().Require(path).SetActive(shown); }

void FirstUI::OpenUserPriviteWin() { ShowChild("UserPrivite", true); }

void FirstUI::AgreePrivite() {
    ShowChild("UserPrivite", false);
    Login().UserAgree();
}

void FirstUI::QuitGame() { engine::Application::Quit(); }
void FirstUI::OpenPriviteContract() { ShowChild("PrivateContract", true); }
void FirstUI::ClosePriviteContract() { ShowChild("PrivateContract", false); }

// Setting initStarted first makes LoginFailed ignore every advert failure that follows.
void FirstUI::StartInit() {
    initStarted = true;
    game::GlobalManager::Instance().InitWeeklyTasks();
    // The string tables are loaded with the game, so the locales are ready at once.
    InitializeCompleted();
}

void FirstUI::InitializeCompleted() {
    const auto locales = engine::Localization::Locales();
    const auto available = [&](const char* name) { return std::find(locales.begin(), locales.end(), name) != locales.end(); };
    // The system language asks for one of the two; without the Chinese texts, English.
    const std::string wanted = engine::Localization::SystemLocaleName();
    // A Chinese system without the Chinese texts falls through to English, as does any other
    // system language. If English is missing too, the current locale stays.
    if (wanted == kChinese && available(kChinese))
        engine::Localization::SetLocale(kChinese);
    else if (available(kEnglish))
        engine::Localization::SetLocale(kEnglish);
    game::GlobalManager::Instance().Load();
    StartCoroutine(ProgressDelay());
}

void FirstUI::LoadSeccess() {
    AddProcessValue(0.4f);
    GetCurrTime();
}

void FirstUI::GetCurrTime() { Need<game::GetCurrTime>(Object(), "GetCurrTime").GetNowTime("login"); }

// Keeps the bar from filling sooner than half a second after the initialization, however fast the
// other two answers come.
engine::Task FirstUI::ProgressDelay() {
    co_await engine::Wait(0.5);
    AddProcessValue(0.3f);
}

void FirstUI::LoginSeccess() { AddProcessValue(0.3f); }

void FirstUI::AddProcessValue(float value) {
    engine::UISlider& bar = Bar();
    bar.SetValue(bar.value + value);
    if (bar.value == 1.0f) GetWorld().LoadScene("GameScene");
}

void FirstUI::LoadFail(const std::string& msg) {
    ShowChild("Win_Massage", true);
    Need<engine::UIText>(Object().Require("Win_Massage/Window/Text"), "UIText").text = msg;
}

// Log-in and advert failures arrive through the same event; initStarted tells them apart.
void FirstUI::LoginFailed(int32_t errorCode) {
    // Advert failures after the log-in are not the start-up's business.
    if (initStarted) return;
    OfferRetry(game::OpenNetFailedWindow(GetWorld(), &Object().Root(), errorCode), &FirstUI::RetryLogin);
}

void FirstUI::RetryLogin() { Login().UserLogin(); }

void FirstUI::TimeFailed(engine::SceneObject& window) { OfferRetry(window, &FirstUI::GetCurrTime); }

// Turns a failure window into a choice between repeating `step` and quitting. Close is hidden
// because dismissing the window would leave the start-up waiting with nothing to continue it.
void FirstUI::OfferRetry(engine::SceneObject& window, void (FirstUI::*step)()) {
    window.Require("Window/Button_Close").SetActive(false);
    engine::SceneObject& retry = window.Require("Window/Button_Retry");
    engine::SceneObject& quit = window.Require("Window/Button_Quit");
    retry.SetActive(true);
    quit.SetActive(true);
    // The listeners keep plain pointers to this component and the window, so both must live for as
    // long as the buttons can be pressed.
    FirstUI* self = this;
    engine::SceneObject* shown = &window;
    Need<engine::UIButton>(retry, "UIButton").AddListener([self, shown, step] {
        // The old window goes before the step runs, since a step that fails again brings a window
        // of its own.
        shown->Destroy();
        (self->*step)();
    });
    Need<engine::UIButton>(quit, "UIButton").AddListener([self] { self->QuitGame(); });
}

}  // namespace startup
