#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

// The primary pointer (mouse button 0 or the first touch). Platform back-ends and
// scripted play queue events; the frame loop latches them once per frame so every
// component sees the same press during one frame.
class Input {
public:
    struct PointerEvent {
        enum class Kind { Down, Up, Move } kind;
        Vec2 screen;
    };

    // Keyboard entry for the focused text field: typed text and the two editing keys.
    struct TextEvent {
        enum class Kind { Text, Backspace, Enter } kind;
        std::string text;  // UTF-8, for Kind::Text
    };

    void Queue(PointerEvent e) { queued.push_back(e); }

    void QueuePress(Vec2 screen) {  // a down and its up, one frame apart
        Queue({PointerEvent::Kind::Down, screen});
        Queue({PointerEvent::Kind::Up, screen});
    }

    // Frame step 3: takes the queued events that belong to this frame. A down and a
    // following up are spread over two frames so a press is always seen.
    void Latch();

    bool PointerDown() const { return down; }  // went down this frame
    bool PointerUp() const { return up; }      // went up this frame
    bool PointerHeld() const { return held; }
    Vec2 PointerPosition() const { return position; }  // screen pixels, origin top left
    // Mouse-wheel notches turned since the previous frame: positive away from the
    // player, which moves a list towards its top.
    float WheelTurned() const { return wheel; }
    void QueueWheel(float notches) { wheelQueued += notches; }
    bool BackPressed() const { return back; }
    void QueueBack() { backQueued = true; }
    // The frame-rate display key (F3 on desktop), pressed this frame.
    bool FpsKeyPressed() const { return fpsKey; }
    void QueueFpsKey() { fpsKeyQueued = true; }

    void QueueText(std::string utf8) { textQueued.push_back({TextEvent::Kind::Text, std::move(utf8)}); }
    void QueueTextKey(TextEvent::Kind kind) { textQueued.push_back({kind, {}}); }
    // Everything typed since the previous frame, in order.
    const std::vector<TextEvent>& TypedThisFrame() const { return typed; }

private:
    std::deque<PointerEvent> queued;
    std::vector<TextEvent> textQueued, typed;
    bool down = false, up = false, held = false, back = false, backQueued = false;
    bool fpsKey = false, fpsKeyQueued = false;
    float wheel = 0, wheelQueued = 0;
    Vec2 position;
};

}  // namespace engine
