#pragma once
#include <SDL.h>

#include <memory>
#include <optional>

#include "engine/render/SpriteSource.h"
#include "engine/scene/World.h"
#include "engine/sdl/BackdropCache.h"
#include "engine/sdl/Font.h"
#include "engine/sdl/InterfacePainter.h"
#include "engine/sdl/TextureCache.h"
#include "engine/sdl/WorldPainter.h"

namespace engine::sdl {

// What the renderer draws with: the pictures by resource path and the fonts.
struct RenderServices {
    std::shared_ptr<SpriteSource> sprites;  // null: sprites are drawn as nothing
    FontSettings fonts = FontSettings::FromEnvironment();
    // A software renderer keeps pictures of what stands still (see BackdropCache and
    // InterfacePainter); false draws everything anew every frame.
    bool keepPictures = true;
};

// The frame drawn into an SDL renderer, whichever kind it is: the accelerated one
// of a window or the software one of an offscreen picture. The whole target is
// cleared in the main camera's background colour (the letterbox bars), then the
// scene and the interface are drawn into the game viewport. A software renderer
// copies the steps that stand still from a picture of them, and draws a window
// that is opening from a picture of it.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* target, RenderServices services);  // the target stays the caller's
    void Render(World& world) override;

    // The game's area inside the target, in its pixels; none: the whole target.
    void SetViewport(std::optional<SDL_Rect> area) { viewport = area; }
    // The pixels a software target draws into, for the pictures the scene blends
    // itself; null: everything goes through the SDL renderer.
    void SetCanvas(SDL_Surface* surface) { canvas = surface; }

private:
    void DrawFromPictures(World& world);

    SDL_Renderer* target;
    TextureCache textures;
    WorldPainter scenePainter;
    InterfacePainter interfacePainter;
    std::optional<SDL_Rect> viewport;
    SDL_Surface* canvas = nullptr;
    bool keepPictures;
    BackdropCache backdrop;
    std::vector<uint64_t> steps;
};

}  // namespace engine::sdl
