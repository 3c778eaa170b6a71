/*
 * On contact with an object tagged Plane, destroys its parent, or the whole group when that parent
 * is the only child.
 */
#include "board/DestroyPlane.h"

#include "engine/scene/SceneObject.h"

namespace board {

void DestroyPlane::OnContactBegin(engine::SceneObject& other) {
    if (other.Tag() != "Plane") return;
    engine::SceneObject* plane = other.Parent();
    if (!plane) return;
    engine::SceneObject* group = plane->Parent();
    if (group && group->ChildCount() == 1)
        group->Destroy();
    else
        plane->Destroy();
}

}  // namespace board
