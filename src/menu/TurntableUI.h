#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/scene/SceneObject.h"

namespace menu {

// What one spin won: the prize picture name and the count the message shows.
struct PriceData {
    std::string priceName;
    int32_t priceNum = 0;
};

// The prize wheel: eight weighted slots, two paid spins a log-in day.
class TurntableUI : public engine::Component {
public:
    struct Slot {
        float weight;
        const char* priceName;
        int32_t priceNum;
        int32_t addOutPoint, clearOutPoint, destroyPlane;  // items granted
    };
    static constexpr std::array<Slot, 8> kSlots{{
        {0.27f, "AddOutPoint", 1, 1, 0, 0},
        {0.05f, "ClearOutPoint", 2, 0, 2, 0},
        {0.27f, "DestroyPlane", 1, 0, 0, 1},
        {0.02f, "MixAddClear", 2, 2, 2, 0},
        {0.27f, "ClearOutPoint", 1, 0, 1, 0},
        {0.05f, "DestroyPlane", 2, 0, 0, 2},
        {0.05f, "AddOutPoint", 2, 2, 0, 0},
        {0.02f, "MixAddDestroy", 2, 2, 0, 2},
    }};
    static constexpr float kTurns = 3600;
    static constexpr float kSlotDegrees = 45;
    static constexpr float kSpinSeconds = 3;
    static constexpr float kSpinDelay = 0.5f;

    std::vector<engine::ObjRef> ballList;
    std::vector<engine::Color> colorList;
    engine::ObjRef mainUIObj;

    void CheckTurnTableTime();
    void ShareGetTimeButton();
    void ResetTurntable();

    // The slot a draw r in [0, 1] lands on.
    static int SlotFor(float r);
    int LastSlot() const { return lastSlot; }
    bool IsSpinning() const { return spinning; }

protected:
    void OnStart() override;
    // The advert settlement pays a spin with the message "ShareGetTimeButton".
    bool OnMessage(std::string_view message, const std::string& argument) override;

private:
    void RandomPrice();
    void SpinEnd(const PriceData& price);
    engine::Task StartFX();
    engine::Task ColorBallAni();
    void ChangeBallColor(int step);
    engine::SceneObject& Part(std::string_view path) const;

    int lastSlot = -1;
    bool spinning = false;
    uint64_t chaseGeneration = 0;  // a chase runs while it is the latest one started
};

}  // namespace menu
