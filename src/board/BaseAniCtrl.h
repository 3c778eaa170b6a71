#pragma once
#include "engine/scene/Component.h"

namespace board {

// The plane body's look: a brightness fade-in and the dissolve, stepped per frame.
class BaseAniCtrl final : public engine::Component {
public:
    float brightness = 1.33f;
    float fadeAniSpeed = 0.025f;
    float destroyAniSpeed = 0.01f;

    BaseAniCtrl();
    void ChangeFade(float value);
    void StartFadeAni();
    void StartDestroyAni();

protected:
    void OnUpdate() override;

private:
    bool isFadeAni = false;
    bool isDestroyAni = false;
};

}  // namespace board
