/*
 * Turns what was queued since the last frame into state that stays fixed for one frame, replaying
 * pointer events in order until one has to wait.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::Latch() {
    down = up = false;
    back = backQueued;
    backQueued = false;
    fpsKey = fpsKeyQueued;
    fpsKeyQueued = false;
    wheel = wheelQueued;
    wheelQueued = 0;
    typed = std::move(textQueued);
    textQueued.clear();
    // Down, Up, Down queued together take three frames: pressed, released, pressed again.
    while (!queued.empty()) {
        const PointerEvent e = queued.front();
        if (e.kind == PointerEvent::Kind::Down && (down || up)) break;  // next frame
        if (e.kind == PointerEvent::Kind::Up && down) break;            // let the press show first
        queued.pop_front();
        position = e.screen;
        if (e.kind == PointerEvent::Kind::Down) {
            down = true;
            held = true;
        } else if (e.kind == PointerEvent::Kind::Up) {
            up = true;
            held = false;
        }
    }
}

}  // namespace engine
