// RunWindowLoop in a browser: the page calls one frame per display refresh.
// The call never returns: it leaves main() by a JavaScript exception, and the
// page goes on calling the frames, which use the caller's locals.
#include "engine/sdl/WindowLoop.h"

#include <emscripten.h>
#include <emscripten/stack.h>

#include <algorithm>

#include "engine/io/Log.h"

namespace engine::sdl {
namespace {

struct PageLoop {
    World& world;
    Window& window;
    const std::function<void()>& afterStep;
    uint64_t last = 0;  // the counter at the previous frame; 0 before the first
    bool quitLogged = false;

    // The time since the previous frame, at most kMaxFrameSeconds; one fixed step at first.
    float FrameSeconds() {
        const uint64_t now = SDL_GetPerformanceCounter();
        const double seconds = last ? double(now - last) / double(SDL_GetPerformanceFrequency()) : Time::kFixedStep;
        last = now;
        return std::min(float(seconds), kMaxFrameSeconds);
    }

    void Frame() {
        const float seconds = FrameSeconds();
        window.PumpEvents(world);
        // A page cannot close itself; the game goes on until the tab is closed.
        if (window.QuitRequested() && !quitLogged) {
            Log::Write("a browser page cannot quit: the game goes on");
            quitLogged = true;
        }
        world.Step(seconds);
        if (afterStep) afterStep();
    }
};

// On its way out of main() the exception passes C++ clean-up code, which hands
// the callers' stack, where those locals are, back as free. So every later call
// into the game (frames, input events, web answers) starts below `stackTop`:
// pinned once main() is left, before any of them, and again on every frame.
using FrameFunction = void (*)(void*);
EM_JS(void, StartPageFrames, (FrameFunction frame, void* loop, uintptr_t stackTop), {
  Promise.resolve().then(function() { stackRestore(stackTop); });
  function tick() {
    stackRestore(stackTop);
    getWasmTableEntry(frame)(loop);
    if (Module.onFrame) Module.onFrame();
    requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
});

}  // namespace

void RunWindowLoop(World& world, Window& window, const std::function<void()>& afterStep) {
    window.Attach(world);
    PageLoop loop{world, window, afterStep};
    StartPageFrames([](void* page) { static_cast<PageLoop*>(page)->Frame(); }, &loop, emscripten_stack_get_current());
    emscripten_exit_with_live_runtime();
}

}  // namespace engine::sdl
