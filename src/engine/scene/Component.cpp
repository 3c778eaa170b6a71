#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

World& Component::GetWorld() const { return owner->GetWorld(); }

void Component::SetEnabled(bool value) {
    if (value == enabled) return;
    enabled = value;
    OnEnabledChanged();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !owner->IsDestroyed() && owner->ActiveInHierarchy();
}

void Component::StartCoroutine(Task task) { GetWorld().AddCoroutine(*this, std::move(task)); }

void Component::StopAllCoroutines() { GetWorld().StopCoroutines(*this); }

}  // namespace engine
