/*
 * Lets the player pick a day card and collect its prize. ChoosePrize moves the choice mark and
 * enables the get button for the next day due; GetPrize grants the chosen card's items, advances
 * the record's day and marks the card collected. nowChoosePrize carries the choice between the
 * two, and GetPrize relies on the button state for the day rule.
 */
#include "menu/SignInUI.h"

#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "menu/MenuParts.h"
#include "state/GlobalManager.h"

namespace menu {
using engine::SceneObject;

namespace {
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }
}  // namespace

const char* PrizeName(PrizeState prize) {
    switch (prize) {
        case PrizeState::DestroyPlane: return "DestroyPlane";
        case PrizeState::ClearOutPoint: return "ClearOutPoint";
        case PrizeState::AddOutPoint: break;
    }
    return "AddOutPoint";
}

void PrizeData::InitPrize() {
    SetSprite(Part(Object(), "PrizeImage"), std::string("Texture/Prize/") + PrizeName(NowPrize));
    SetText(Part(Object(), "PrizeNum"), "x" + std::to_string(prizeNum));
    // With nowSignInDay at 3, the cards of days 1 to 3 show as collected and day 4 does not.
    ShowGot(Global().nowSignInDay >= day);
}

void PrizeData::BeGet() { ShowGot(true); }

void PrizeData::ShowGot(bool got) {
    isGet = got;
    Part(Object(), "IsGet").SetActive(got);
}

void SignInUI::ChoosePrize() {
    if (SceneObject* pressed = engine::ui::Selected(GetWorld())) ChoosePrize(*pressed);
}

void SignInUI::ChoosePrize(SceneObject& card) {
    auto* prize = card.GetComponent<PrizeData>();
    if (!prize || prize->isGet) return;
    PlayButtonSound(GetWorld());
    // Pressing the chosen card again skips the swap, which would otherwise switch its own mark
    // off; the button state is still worked out afresh below.
    if (nowChoosePrize.Get() != &card) {
        Part(card, "IsChoose").SetActive(true);
        if (SceneObject* before = nowChoosePrize.Get()) Part(*before, "IsChoose").SetActive(false);
        nowChoosePrize = card.Ref();
    }
    // With nowSignInDay at 3 only the day 4 card qualifies, and only while IsOneDay() is false.
    const bool collectable = prize->day == Global().nowSignInDay + 1 && !Global().IsOneDay();
    SceneObject& button = Part(Object(), "Window/Button_Get");
    SetInteractable(button, collectable);
    Part(button, "NoGet").SetActive(!collectable);
}

void SignInUI::GetPrize() {
    SceneObject* card = nowChoosePrize.Get();
    auto* prize = card ? card->GetComponent<PrizeData>() : nullptr;
    if (!prize) return;
    PlayButtonSound(GetWorld());
    switch (prize->NowPrize) {
        case PrizeState::ClearOutPoint: GrantItems(0, prize->prizeNum, 0); break;
        case PrizeState::DestroyPlane: GrantItems(0, 0, prize->prizeNum); break;
        case PrizeState::AddOutPoint: GrantItems(prize->prizeNum, 0, 0); break;
    }
    Global().ModifyNowSignInDay(1);
    SceneObject& message = GetWorld().Instantiate("Prefab/UI/Win_Massage", Object().Parent());
    message.SetLocalPosition({0, 0, 0});
    message.SetLocalScale({1, 1, 1});
    SetText(Part(message, "Text"), "Get Seccess!");
    // Sets isGet as well as the picture, so ChoosePrize ignores later presses on this card.
    prize->BeGet();
    SceneObject& button = Part(Object(), "Window/Button_Get");
    // nowChoosePrize still names this card, so a button left enabled would grant the same prize on
    // the next press.
    SetInteractable(button, false);
    Part(button, "NoGet").SetActive(true);
}

}  // namespace menu
