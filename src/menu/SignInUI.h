#pragma once
#include <cstdint>

#include "engine/scene/SceneObject.h"

namespace menu {

// The item kind a day card grants; the names double as picture names.
enum class PrizeState : int32_t { AddOutPoint = 0, DestroyPlane = 1, ClearOutPoint = 2 };
const char* PrizeName(PrizeState prize);

// One day card of the sign-in row. NowPrize, day and prizeNum come from the layout.
class PrizeData : public engine::Component {
public:
    PrizeState NowPrize = PrizeState::AddOutPoint;
    int32_t day = 0;  // place in the sign-in sequence, from 1
    int32_t prizeNum = 0;
    bool isGet = false;

    // Shows the card's prize and whether the record has it collected; the card
    // starts with it, and the menu calls it as it builds the card too.
    void InitPrize();
    void BeGet();

protected:
    void OnStart() override { InitPrize(); }

private:
    void ShowGot(bool got);
};

// The sign-in window: one card a calendar day of the device clock, in order, no wrap-around.
class SignInUI : public engine::Component {
public:
    engine::ObjRef nowChoosePrize;

    // Bound to every day card: the card is the interface's selected object.
    void ChoosePrize();
    void ChoosePrize(engine::SceneObject& card);
    // Bound to "Window/Button_Get".
    void GetPrize();
};

}  // namespace menu
