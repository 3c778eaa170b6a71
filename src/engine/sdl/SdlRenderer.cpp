#include "engine/sdl/SdlRenderer.h"

#include "engine/render/Camera.h"

namespace engine::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* t, RenderServices services)
    : target(t),
      textures(t, std::move(services.sprites)),
      scenePainter(t, textures),
      interfacePainter(t, textures, std::move(services.fonts)) {}

void SdlRenderer::Render(World& world) {
    SDL_RenderSetViewport(target, nullptr);
    SDL_RenderSetClipRect(target, nullptr);
    const Camera* camera = world.MainCamera();
    const SDL_Color bars = ToSdlColor(camera ? camera->background : Color(0, 0, 0, 1));
    SDL_SetRenderDrawColor(target, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(target);
    if (viewport) SDL_RenderSetViewport(target, &*viewport);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    scenePainter.Draw(world, canvas);
    interfacePainter.Draw(world);
    textures.EndFrame();
    SDL_RenderPresent(target);
}

}  // namespace engine::sdl
