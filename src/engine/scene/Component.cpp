/*
 * Passes a component's coroutine calls to its world and tells the world when a switch its frame
 * walks depend on changes.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

World& Component::GetWorld() const { return owner->GetWorld(); }

void Component::SetEnabled(bool value) {
    if (value == enabled) return;
    enabled = value;
    if (owner) owner->GetWorld().FrameWalksChanged();
    // Runs after the flag is stored, and also without an owner, so an override must not assume
    // one.
    OnEnabledChanged();
}

void Component::SetFrameStepsWanted(bool wanted) {
    if (wanted == wantsFrameSteps) return;
    wantsFrameSteps = wanted;
    if (owner) owner->GetWorld().FrameWalksChanged();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !owner->IsDestroyed() && owner->ActiveInHierarchy();
}

void Component::StartCoroutine(Task task) { GetWorld().AddCoroutine(*this, std::move(task)); }

void Component::StopAllCoroutines() { GetWorld().StopCoroutines(*this); }

}  // namespace engine
