/*
 * Steps two values of the sprite's material, _Brightness for the fade and _Value for the dissolve.
 * The Start methods raise a flag and ask for frame steps; OnUpdate moves each value to its limit,
 * drops its flag, and ends the steps once both flags are down.
 */
#include "board/BaseAniCtrl.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace board {
namespace {
engine::Material* MaterialOf(const engine::Component& c) {
    auto* sprite = c.Object().GetComponent<engine::SpriteRenderer>();
    return sprite ? sprite->material.get() : nullptr;
}
}  // namespace

// Stepped only while an animation runs.
BaseAniCtrl::BaseAniCtrl() { SetFrameStepsWanted(false); }

void BaseAniCtrl::StartFadeAni() {
    isFadeAni = true;
    SetFrameStepsWanted(true);
}

void BaseAniCtrl::ChangeFade(float value) {
    if (auto* m = MaterialOf(*this)) m->SetFloat("_Brightness", brightness * value);
}

void BaseAniCtrl::StartDestroyAni() {
    if (auto* m = MaterialOf(*this)) m->SetFloat("_DissSize", 0.1f);
    isDestroyAni = true;
    SetFrameStepsWanted(true);
}

// Both animations advance per frame, not per second, as the game was tuned at 60 Hz.
void BaseAniCtrl::OnUpdate() {
    auto* m = MaterialOf(*this);
    if (!m) return;
    if (isFadeAni) {
        const float b = m->GetFloat("_Brightness");
        // The last step may pass the target: with the defaults, a fade from 0 takes 54 steps and
        // ends near 1.35, not at 1.33.
        if (b < brightness)
            m->SetFloat("_Brightness", b + fadeAniSpeed);
        else
            isFadeAni = false;
    }
    if (isDestroyAni) {
        const float v = m->GetFloat("_Value");
        if (v < 1)
            m->SetFloat("_Value", v + destroyAniSpeed);
        else
            isDestroyAni = false;
    }
    if (!isFadeAni && !isDestroyAni) SetFrameStepsWanted(false);
}

}  // namespace board
