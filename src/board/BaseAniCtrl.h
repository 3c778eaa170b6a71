#pragma once
#include "engine/scene/Component.h"

namespace board {

// The plane body's look: a brightness fade-in and the dissolve, stepped per frame.
class BaseAniCtrl : public engine::Component {
public:
    bool isFadeAni = false;
    float brightness = 1.33f;
    bool isDestroyAni = false;
    float fadeAniSpeed = 0.025f;
    float destroyAniSpeed = 0.01f;

    void ChangeFade(float value);
    void StartFadeAni() { isFadeAni = true; }
    void StartDestroyAni();

protected:
    void OnUpdate() override;
};

}  // namespace board
