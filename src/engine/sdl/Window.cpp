#include "engine/sdl/Window.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/io/Log.h"
#include "engine/ui/UI.h"

namespace engine::sdl {

Viewport Letterbox(int width, int height, float aspect) {
    if (width <= 0 || height <= 0 || aspect <= 0) return {};
    if (float(width) > float(height) * aspect) {
        const int w = std::max(1, int(std::lround(float(height) * aspect)));
        return {(width - w) / 2, 0, w, height};
    }
    const int h = std::max(1, int(std::lround(float(width) / aspect)));
    return {0, (height - h) / 2, width, h};
}

SDL_Rect PortraitPlacement(const SDL_Rect& usable, int preferredHeight) {
    const int height = std::max(16, std::min(preferredHeight, usable.h * 9 / 10));
    const int width = std::max(9, int(std::lround(float(height) * 9.0f / 16.0f)));
    return {usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height};
}

Vec2 PointerMapping::FromWindow(float x, float y) const {
    return {x * pixelsPerWindowUnit.x - float(viewport.x), y * pixelsPerWindowUnit.y - float(viewport.y)};
}

Vec2 PointerMapping::FromTouch(float nx, float ny) const {
    return {nx * drawableSize.x - float(viewport.x), ny * drawableSize.y - float(viewport.y)};
}

bool EventTranslator::Translate(const SDL_Event& e, const PointerMapping& mapping, Input& input) {
    using Kind = Input::PointerEvent::Kind;
    switch (e.type) {
        case SDL_QUIT: return true;
        case SDL_WINDOWEVENT: return e.window.event == SDL_WINDOWEVENT_CLOSE;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.Queue({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                         mapping.FromWindow(float(e.button.x), float(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.Queue({Kind::Move, mapping.FromWindow(float(e.motion.x), float(e.motion.y))});
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            input.QueueWheel(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
            if (finger) break;  // only the first finger points
            finger = e.tfinger.fingerId;
            input.Queue({Kind::Down, mapping.FromTouch(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!finger || *finger != e.tfinger.fingerId) break;
            input.Queue({e.type == SDL_FINGERUP ? Kind::Up : Kind::Move, mapping.FromTouch(e.tfinger.x, e.tfinger.y)});
            if (e.type == SDL_FINGERUP) finger.reset();
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    if (!e.key.repeat) input.QueueBack();
                    break;
                case SDLK_F3:
                    if (!e.key.repeat) input.QueueFpsKey();
                    break;
                case SDLK_BACKSPACE: input.QueueTextKey(Input::TextEvent::Kind::Backspace); break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: input.QueueTextKey(Input::TextEvent::Kind::Enter); break;
                default: break;
            }
            break;
        case SDL_TEXTINPUT: input.QueueText(e.text.text); break;
        default: break;
    }
    return false;
}

// The renderer handed to the world: it outlives the window only as a no-op.
struct Window::FrameLink : Renderer {
    SdlRenderer* frame = nullptr;
    void Render(World& world) override {
        if (frame) frame->Render(world);
    }
};

Window::Window(WindowConfig config) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch is handled as a touch, not twice
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A software renderer shows its picture through the window system's own
    // framebuffer. Left to itself, SDL first opens an OpenGL test context to see
    // whether the driver is fast enough to present it instead; on a machine without
    // a graphics card that loads the software OpenGL driver and its threads for the
    // rest of the run (about 90 MB and a tenth of a second of start-up).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(fmt::format("cannot start SDL video: {}", SDL_GetError()));
    window = SDL_CreateWindow(config.title.c_str(), config.x, config.y, config.width,
                              config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(fmt::format("cannot open a {} x {} window: {}", config.width, config.height, error));
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) {
        Log::Write(fmt::format("no accelerated renderer ({}): drawing in software", SDL_GetError()));
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(fmt::format("cannot make a renderer for the window: {}", error));
    }
    SDL_RendererInfo info{};
    software = SDL_GetRendererInfo(sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    frame = std::make_unique<SdlRenderer>(sdlRenderer, std::move(config.services));
    link = std::make_shared<FrameLink>();
    link->frame = frame.get();
}

Window::~Window() {
    link->frame = nullptr;
    frame.reset();  // its textures belong to the SDL renderer
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PointerMapping Window::Mapping() const {
    int pixelsW = 0, pixelsH = 0, windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &pixelsW, &pixelsH);
    SDL_GetWindowSize(window, &windowW, &windowH);
    PointerMapping m;
    m.drawableSize = {float(pixelsW), float(pixelsH)};
    if (windowW > 0 && windowH > 0)
        m.pixelsPerWindowUnit = {float(pixelsW) / float(windowW), float(pixelsH) / float(windowH)};
    m.viewport = Letterbox(pixelsW, pixelsH);
    return m;
}

std::shared_ptr<Renderer> Window::FrameRenderer() const { return link; }

Viewport Window::GameViewport() const { return Mapping().viewport; }

void Window::Attach(World& world) {
    world.SetRenderer(FrameRenderer());
    const Viewport v = GameViewport();
    world.SetScreenSize({float(v.width), float(v.height)});
}

void Window::PumpEvents(World& world) {
    const PointerMapping mapping = Mapping();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (events.Translate(e, mapping, world.GetInput())) quit = true;
    // Typed text is wanted only while a field has the focus; phones show their keyboard then.
    const bool typing = ui::TextEntryFocused(world);
    if (typing != bool(SDL_IsTextInputActive())) typing ? SDL_StartTextInput() : SDL_StopTextInput();
    // A resize in these events takes effect from this frame on.
    const Viewport v = GameViewport();
    frame->SetViewport(SDL_Rect{v.x, v.y, v.width, v.height});
    // The software renderer draws into the window's surface, made anew after a resize.
    frame->SetCanvas(software ? SDL_GetWindowSurface(window) : nullptr);
    world.SetScreenSize({float(v.width), float(v.height)});
}

}  // namespace engine::sdl
