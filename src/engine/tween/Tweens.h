#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class SceneObject;
class Graphic;

struct TweenDef {
    float duration = 0;
    Ease ease = Ease::Default;
    float delay = 0;
    std::function<void()> onComplete;
};

// Tweens run at frame step 6 on scaled time. A tween starts advancing in the frame
// after the one that created it, captures its start value when its delay has passed,
// lands exactly on its end value in its last frame, then calls back. It ends
// silently, without callback, once its target is destroyed.
class Tweens {
public:
    using Id = uint64_t;

    Id MoveTo(SceneObject& target, Vec3 worldPosition, TweenDef def);
    Id MoveLocalTo(SceneObject& target, Vec3 localPosition, TweenDef def);
    // Straight segments from point to point at constant speed; the easing shapes the whole run.
    Id MovePath(SceneObject& target, std::vector<Vec3> worldPoints, TweenDef def);
    Id RotateTo(SceneObject& target, Vec3 localEuler, TweenDef def);
    Id ScaleTo(SceneObject& target, Vec3 localScale, TweenDef def);
    Id FadeTo(Graphic& target, float alpha, TweenDef def);
    Id Delay(SceneObject& owner, TweenDef def);  // only waits, then calls back
    // Any value: apply receives the eased progress in [0, 1].
    Id Custom(SceneObject& owner, std::function<void(float)> apply, TweenDef def);

    void Kill(Id id);
    void KillAll(const SceneObject& target);
    bool IsRunning(Id id) const;
    size_t Count() const { return entries.size(); }

    void Advance(float dt, uint64_t frame);
    void SetFrame(uint64_t frame) { currentFrame = frame; }

private:
    struct Entry {
        Id id;
        std::function<bool()> alive;
        const void* target;
        std::function<void()> begin;             // capture the start value
        std::function<void(float)> apply;        // eased progress, never called with the end
        std::function<void()> finish;            // exact end value
        TweenDef def;
        float elapsed = 0;
        uint64_t createdFrame;
        bool begun = false;
    };
    Id Vec3Tween(SceneObject& target, Vec3 to, TweenDef def, Vec3 (SceneObject::*get)() const,
                 void (SceneObject::*set)(Vec3));
    Id Add(SceneObject& owner, const void* target, std::function<bool()> alive, std::function<void()> begin,
           std::function<void(float)> apply, std::function<void()> finish, TweenDef def);

    std::vector<Entry> entries;
    Id nextId = 1;
    uint64_t currentFrame = 0;
};

}  // namespace engine
