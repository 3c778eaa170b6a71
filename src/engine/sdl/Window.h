#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine::sdl {

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Viewport&) const = default;
};

// The largest area of the given aspect (width / height) centred in a drawable area
// of the given size: the game keeps its portrait shape, bars fill the rest.
Viewport Letterbox(int width, int height, float aspect = 9.0f / 16.0f);

// From the window's coordinates (and touch's 0..1 coordinates) to the game
// viewport's pixels.
struct PointerMapping {
    Vec2 drawableSize;               // the renderer's output in pixels
    Vec2 pixelsPerWindowUnit{1, 1};  // above 1 on high-density screens
    Viewport viewport;

    Vec2 FromWindow(float x, float y) const;
    Vec2 FromTouch(float normalisedX, float normalisedY) const;
};

// SDL's events to the world's input: the left mouse button and the first finger
// are the primary pointer, Esc and the Android back key go back, typed text and
// the editing keys go to the focused text field.
class EventTranslator {
public:
    // True when the event asks the game to quit.
    bool Translate(const SDL_Event& event, const PointerMapping& mapping, Input& input);

private:
    std::optional<SDL_FingerID> finger;  // the touch that acts as the pointer
};

// Where a portrait window goes on a display whose usable area (without task
// bars and panels) is `usable`: 9:16, no taller than `preferredHeight` nor 90 %
// of the usable height, centred in the usable area.
SDL_Rect PortraitPlacement(const SDL_Rect& usable, int preferredHeight = 960);

struct WindowConfig {
    std::string title = "Screw Puzzle";
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = 540;
    int height = 960;
    RenderServices services;
};

// A resizable portrait window with an accelerated renderer (vsync on), falling
// back to SDL's software renderer. The game is letterboxed to 9:16 inside it.
class Window {
public:
    explicit Window(WindowConfig config = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes the window the world's renderer and gives the world its screen size.
    void Attach(World& world);
    // Takes the pending events into the world's input, turns the platform's text
    // entry on while a text field has the focus, and sets the world's screen size
    // to the viewport; call once per frame before the step.
    void PumpEvents(World& world);
    bool QuitRequested() const { return quit; }
    void RequestQuit() { quit = true; }

    // Draws into this window while it exists; afterwards it draws nothing.
    std::shared_ptr<Renderer> FrameRenderer() const;
    Viewport GameViewport() const;
    SDL_Window* Handle() const { return window; }

private:
    struct FrameLink;
    PointerMapping Mapping() const;

    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    bool software = false;  // the renderer draws into the window's own pixels
    std::unique_ptr<SdlRenderer> frame;
    std::shared_ptr<FrameLink> link;
    EventTranslator events;
    bool quit = false;
};

}  // namespace engine::sdl
