// RunWindowLoop in a browser: the page calls one frame per display refresh.
// The call never returns; the caller's locals stay alive because the page keeps
// running the frames instead of unwinding the stack.
#include "engine/sdl/WindowLoop.h"

#include <emscripten.h>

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

}  // namespace

void RunWindowLoop(World& world, Window& window, const std::function<void()>& afterStep) {
    window.Attach(world);
    PageLoop loop{world, window, afterStep};
    // The display's refresh paces the frames; the last 1 keeps this call from returning.
    emscripten_set_main_loop_arg([](void* page) { static_cast<PageLoop*>(page)->Frame(); }, &loop, 0, 1);
}

}  // namespace engine::sdl
