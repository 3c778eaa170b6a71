/*
 * Runs a spin of the prize wheel from payment to prize message. ShareGetTimeButton counts the
 * spin, then RandomPrice draws a slot, grants its items at once and starts the wheel tween, the
 * lamp chase and the delayed glow, which are for show only. When the tween completes, SpinEnd
 * stops the chase, brings the buttons back and opens the prize window. The coroutines learn that
 * the spin is over from spinning and chaseGeneration.
 */
#include "menu/TurntableUI.h"

#include "engine/io/Random.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "menu/MainUI.h"
#include "menu/MenuParts.h"
#include "state/GetCurrTime.h"
#include "state/GlobalManager.h"

namespace menu {
using engine::SceneObject;

namespace {
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }

engine::UIImage* Lamp(const engine::ObjRef& ball) {
    SceneObject* o = ball.Get();
    return o ? o->GetComponent<engine::UIImage>() : nullptr;
}
}  // namespace

SceneObject& TurntableUI::Part(std::string_view path) const { return menu::Part(Object(), path); }

void TurntableUI::OnStart() {
    for (SceneObject* ball : Part("Window/BallGroup").Children()) {
        ballList.push_back(ball->Ref());
        auto* image = ball->GetComponent<engine::UIImage>();
        // A ball without an image still gets an entry, so index i means the same ball in both
        // lists.
        colorList.push_back(image ? image->color : engine::Color{});
    }
}

bool TurntableUI::OnMessage(std::string_view message, const std::string&) {
    if (message != "ShareGetTimeButton") return false;
    ShareGetTimeButton();
    return true;
}

void TurntableUI::CheckTurnTableTime() {
    SetText(Part("Window/TimeText"),
            std::to_string(Global().turnTableTime) + "/" + std::to_string(Global().maxTurnTableTime));
    SetInteractable(Part("Window/Button_ShareGetTime"), Global().turnTableTime < Global().maxTurnTableTime);
}

void TurntableUI::ShareGetTimeButton() {
    Global().ModifyTurnTableTime(1);
    if (auto* time = Object().GetComponent<game::GetCurrTime>()) time->GetNowTime("turntable");
    RandomPrice();
    // Comes after the count has changed. RandomPrice has hidden the button by now, but its state
    // is set here so that it is right when SpinEnd shows it again.
    CheckTurnTableTime();
}

// Lays the weights end to end, each slot owning the stretch above the previous sum up to and
// including its own. A draw of 0.30 lies above 0.27 and below 0.32, so it gives slot 1.
int TurntableUI::SlotFor(float r) {
    float sum = 0;
    for (size_t slot = 0; slot < kSlots.size(); ++slot) {
        sum += kSlots[slot].weight;
        if (r <= sum && r > sum - kSlots[slot].weight) return int(slot);
    }
    return 0;  // only a draw of exactly 0 falls through
}

void TurntableUI::RandomPrice() {
    lastSlot = SlotFor(engine::Random::Value());
    const Slot& slot = kSlots[size_t(lastSlot)];
    const PriceData price{slot.priceName, slot.priceNum};
    GrantItems(slot.addOutPoint, slot.clearOutPoint, slot.destroyPlane);
    Part("Window/Button_Close").SetActive(false);
    spinning = true;
    // The window may be destroyed during the spin; the callback then does nothing, and the items
    // are already granted.
    auto self = WeakSelf<TurntableUI>();
    // kTurns is ten full turns and does not change where the wheel stops: slot 3 ends at 45 * 3 +
    // 3600 = 3735 degrees, which looks like 135.
    GetWorld().GetTweens().RotateTo(Part("Window/Circle"), {0, 0, kSlotDegrees * float(lastSlot) + kTurns},
                                    {.duration = kSpinSeconds,
                                     .ease = engine::Ease::InOutExpo,
                                     .delay = kSpinDelay,
                                     .onComplete = [self, price] {
                                         if (auto alive = self.lock()) alive->SpinEnd(price);
                                     }});
    StartCoroutine(ColorBallAni());
    StartCoroutine(StartFX());
    Part("Window/Button_ShareGetTime").SetActive(false);
    if (SceneObject* root = mainUIObj.Get())
        if (auto* mainUI = root->GetComponent<MainUI>()) mainUI->CheckGetTipMark();
}

void TurntableUI::SpinEnd(const PriceData& price) {
    spinning = false;
    // The chase finds its number outdated at its next wake and ends, leaving the lamps as last
    // coloured until ResetTurntable.
    ++chaseGeneration;
    Part("LightBackFX").SetActive(false);
    Part("Window/Button_Close").SetActive(true);
    OpenGetPriceWin(Object(), price.priceName, price.priceNum);
    Part("Window/Button_ShareGetTime").SetActive(true);
}

engine::Task TurntableUI::StartFX() {
    co_await engine::Wait(0.5);
    // If the spin ended during the wait, SpinEnd has already run and would not switch this glow
    // off.
    if (spinning) Part("LightBackFX").SetActive(true);
}

engine::Task TurntableUI::ColorBallAni() {
    // Taking a new number also retires a chase still running, so two never colour the lamps in
    // turn.
    const uint64_t generation = ++chaseGeneration;
    for (int step = 0; generation == chaseGeneration; ++step) {
        ChangeBallColor(step);
        co_await engine::Wait(0.1);
    }
}

void TurntableUI::ChangeBallColor(int step) {
    const size_t count = ballList.size();
    // Lamp i shows the starting colour of lamp i + step, wrapping round: of 8 lamps at step 3,
    // lamp 6 takes colour (6 + 3) % 8 = 1. With no lamps the loop is not entered, so there is no
    // division by zero.
    for (size_t i = 0; i < count; ++i)
        if (auto* lamp = Lamp(ballList[i])) lamp->color = colorList[(i + size_t(step)) % count];
}

void TurntableUI::ResetTurntable() {
    Part("Window/Circle").SetLocalEuler({0, 0, 0});
    for (size_t i = 0; i < ballList.size(); ++i)
        if (auto* lamp = Lamp(ballList[i])) lamp->color = colorList[i];
}

}  // namespace menu
