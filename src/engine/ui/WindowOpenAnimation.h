#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/tween/Tweens.h"

namespace engine {

// The opening of a window, put on its child "Window": grows it from a little smaller
// with a slight overshoot and fades it in. It runs when the object starts, again
// each time the object comes back after being inactive, and on Restart().
class WindowOpenAnimation : public Component {
public:
    float duration = 0.25f;   // seconds
    float startScale = 0.8f;  // of the final size

    void Restart();
    bool IsPlaying() const;
    // Renderers call this before drawing the window. A window opened after this
    // frame's steps (by a timed sequence, say) starts its opening now, so that it
    // never shows one frame at full size first.
    void BeforeDraw();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Tweens::Id tween = 0;
    uint64_t lastUpdateFrame = 0;
};

}  // namespace engine
