/*
 * Builds a full-screen advert out of ordinary scene objects and reports its outcome as a plug-in
 * message. Show creates the objects and attaches the component, whose start launches a
 * once-a-second countdown. The countdown's end and the close button both lead to Finish, which
 * posts the answer, if there is one, and destroys the screen.
 */
#include "engine/bridge/desktop/AdvertStandIn.h"

#include "engine/bridge/PluginMessages.h"
#include "engine/io/Localization.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {
constexpr int kOverEverything = 100000;

// Equal anchors pin a box of the given size to one point of the parent; anchors {0, 0} and {1, 1}
// with size zero stretch it over the whole parent.
SceneObject& Box(World& w, SceneObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                 Vec2 size) {
    SceneObject& o = w.CreateObject(name, parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

UIText& Label(World& w, SceneObject& parent, const char* name, Vec2 position, Vec2 size, std::string text, float fontSize) {
    auto& label = Box(w, &parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size).AddComponent<UIText>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = {1, 1, 1, 1};
    return label;
}
}  // namespace

void AdvertStandIn::Show(World& w, AdvertStandInDef def) {
    // A destroyed advert may still be found by name, so it is not allowed to block a new one.
    if (SceneObject* showing = w.Find(kObjectName); showing && !showing->IsDestroyed()) {
        Log::Write("advert stand-in: an advert is already showing; request ignored");
        return;
    }
    SceneObject& root = w.CreateObject(kObjectName);
    root.AddComponent<Canvas>().sortingOrder = kOverEverything;
    // The whole screen takes the taps, so nothing under the advert can be pressed.
    SceneObject& screen = Box(w, &root, "Screen", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    screen.AddComponent<UIImage>().color = {0.08f, 0.1f, 0.16f, 0.97f};
    Label(w, screen, "Title", {0, 420}, {1000, 160}, L("Advert_Title"), 96);
    Label(w, screen, "Note", {0, 180}, {900, 260}, L("Advert_Note"), 48);
    Label(w, screen, "Countdown", {0, -80}, {900, 120}, "", 64);
    SceneObject& close = Box(w, &screen, "Button_Close", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -360}, {420, 140});
    close.AddComponent<UIImage>().color = {0.85f, 0.3f, 0.3f, 1};
    Label(w, close, "Text", {0, 0}, {420, 140}, L("Button_Close"), 60);
    auto& stand = root.AddComponent<AdvertStandIn>();
    // Has to be in place before OnStart runs, since the countdown reads its length from here.
    stand.def = std::move(def);
    AdvertStandIn* self = &stand;
    // The raw pointer is enough: button and component hang under the same root, and Finish
    // destroys that root as a whole.
    close.AddComponent<UIButton>().AddListener([self] { self->Close(); });
}

void AdvertStandIn::OnStart() { StartCoroutine(Countdown()); }

// With 5 seconds the label shows 5, 4, 3, 2, 1 and Finish follows the fifth wait; with zero or
// less it finishes without showing a number.
Task AdvertStandIn::Countdown() {
    for (int left = def.seconds; left > 0; --left) {
        ShowRemaining(left);
        co_await WaitUnscaled(1);
    }
    Finish(def.rewarded ? "GetReward" : nullptr, "watched");
}

void AdvertStandIn::ShowRemaining(int seconds) {
    auto* text = Object().Require("Screen/Countdown").GetComponent<UIText>();
    text->text =
        Localization::WithNumber(def.rewarded ? L("Advert_RewardIn") : L("Advert_EndsIn"), std::to_string(seconds));
}

void AdvertStandIn::Close() { Finish(def.rewarded ? "FailedLog" : nullptr, std::to_string(def.closedEarlyCode)); }

void AdvertStandIn::Finish(const char* method, const std::string& argument) {
    // Whichever of Close and Countdown comes first decides the answer; without this a rewarded
    // advert could send both GetReward and FailedLog.
    if (finished) return;
    finished = true;
    // The answer goes through the queue, so the receiver hears it from a later Deliver, not from
    // inside the button's handler.
    if (method) PluginMessages::Post(def.receiver, method, argument);
    Object().Destroy();
}

}  // namespace engine
