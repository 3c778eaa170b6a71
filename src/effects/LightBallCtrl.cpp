/*
 * Runs an endless coroutine that lights one child per step and puts out the one before it.
 */
#include "effects/LightBallCtrl.h"

#include "engine/scene/SceneObject.h"

namespace effects {

void LightBallCtrl::OnStart() { StartCoroutine(Chase()); }

engine::Task LightBallCtrl::Chase() {
    engine::SceneObject& self = Object();
    for (;;) {
        co_await engine::Wait(0.2);
        const int count = self.ChildCount();
        if (count < 2) continue;
        // The number of children is read afresh each step, so the index may now lie past the end.
        if (i >= count) i = 0;
        self.Child(i)->SetActive(true);
        // The first child's predecessor is the last: with three children, step 0 puts out child 2.
        self.Child(i == 0 ? count - 1 : i - 1)->SetActive(false);
        if (++i == count) i = 0;
    }
}

}  // namespace effects
