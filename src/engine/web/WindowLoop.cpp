// RunWindowLoop in a browser: the page calls one frame per display refresh.
// The call never returns: it leaves main() by a JavaScript exception, and the
// page goes on calling the frames, which use the caller's locals.
#include "engine/sdl/WindowLoop.h"

#include <emscripten.h>
#include <emscripten/stack.h>

#include "engine/io/Log.h"

namespace engine::sdl {
namespace {

struct PageLoop {
    WindowFrames frames;
    bool quitLogged = false;

    void Frame() {
        // A page cannot close itself; the game goes on until the tab is closed.
        if (!frames.RunFrame() && !quitLogged) {
            Log::Write("a browser page cannot quit: the game goes on");
            quitLogged = true;
        }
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
    PageLoop loop{WindowFrames(world, window, afterStep)};
    StartPageFrames([](void* page) { static_cast<PageLoop*>(page)->Frame(); }, &loop, emscripten_stack_get_current());
    emscripten_exit_with_live_runtime();
}

}  // namespace engine::sdl
