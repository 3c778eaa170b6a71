#include "engine/ui/WindowOpenAnimation.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UI.h"

namespace engine {

void WindowOpenAnimation::Restart() {
    SceneObject& window = Object();
    World& world = GetWorld();
    lastUpdateFrame = world.GetTime().frameCount;
    auto* group = window.GetComponent<CanvasGroup>();
    if (!group) return;  // made on creation; gone only with its object
    Tweens& tweens = world.GetTweens();
    if (tween) tweens.Kill(tween);

    const Vec3 shown = window.LocalScale();
    const float z = shown.z, from = startScale;
    auto pose = [&window, group, z, from](float t) {
        const float s = Lerp(from, 1.0f, Evaluate(Ease::OutBack, t));
        window.SetLocalScale({s, s, z});
        group->alpha = t;
    };
    pose(0);
    tween = tweens.Custom(window, pose, {.duration = duration, .ease = Ease::Linear});
}

bool WindowOpenAnimation::IsPlaying() const { return tween && GetWorld().GetTweens().IsRunning(tween); }

void WindowOpenAnimation::BeforeDraw() {
    // Drawn without having been stepped this frame: it was hidden during the steps.
    if (Enabled() && lastUpdateFrame < GetWorld().GetTime().frameCount) Restart();
}

void WindowOpenAnimation::OnStart() {
    // A window first opened after the frame's steps began its opening when it was drawn;
    // starting it over would hold it unseen for one more frame under its shade.
    if (!IsPlaying()) Restart();
}

void WindowOpenAnimation::OnCreate() {
    if (!Object().GetComponent<CanvasGroup>()) Object().AddComponent<CanvasGroup>();
}

void WindowOpenAnimation::OnUpdate() {
    // A frame without a step means the window was hidden in between: it is being opened again.
    const uint64_t frame = GetWorld().GetTime().frameCount;
    if (lastUpdateFrame + 1 < frame) Restart();
    lastUpdateFrame = frame;
}

}  // namespace engine
