/*
 * Keeps its own copy of the angles, advances y by frame time and writes all three back.
 */
#include "effects/Rotate.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace effects {

// Starting from the object's own angles preserves its x and z tilt.
void Rotate::OnStart() { angle = Object().LocalEuler(); }

void Rotate::OnUpdate() {
    angle.y += 100 * GetWorld().GetTime().deltaTime;
    Object().SetLocalEuler(angle);
}

}  // namespace effects
