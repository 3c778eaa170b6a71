#include "engine/sdl/SdlRenderer.h"

#include "engine/render/Camera.h"
#include "engine/sdl/DrawSignature.h"

namespace engine::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* t, RenderServices services)
    : target(t),
      textures(t, std::move(services.sprites)),
      scenePainter(t, textures),
      interfacePainter(t, textures, std::move(services.fonts)),
      keepPictures(services.keepPictures),
      backdrop(t) {
    SDL_RendererInfo info;
    // A graphics card draws pictures faster than they are read back.
    if (SDL_GetRendererInfo(t, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) keepPictures = false;
}

void SdlRenderer::Render(World& world) {
    SDL_RenderSetViewport(target, nullptr);
    SDL_RenderSetClipRect(target, nullptr);
    const Camera* camera = world.MainCamera();
    const SDL_Color bars = ToSdlColor(camera ? camera->background : Color(0, 0, 0, 1));
    SDL_SetRenderDrawColor(target, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(target);
    if (viewport) SDL_RenderSetViewport(target, &*viewport);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    // Pictures are read and blended pixel for pixel: a renderer that scales what it
    // draws is left to draw everything.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(target, &scaleX, &scaleY);
    if (keepPictures && scaleX == 1 && scaleY == 1) {
        DrawFromPictures(world);
    } else {
        scenePainter.Draw(world, canvas);
        interfacePainter.Draw(world);
        textures.EndFrame();
    }
    SDL_RenderPresent(target);
}

void SdlRenderer::DrawFromPictures(World& world) {
    // Step 0 is the world, the interface's elements follow.
    steps.assign(1, WorldSignature(world));
    interfacePainter.Steps(world, steps);

    SDL_Rect area;
    SDL_RenderGetViewport(target, &area);
    const BackdropCache::Plan plan = backdrop.Prepare(steps, area);
    if (plan.cached)
        backdrop.Show();
    else
        scenePainter.Draw(world, canvas);
    // Steps with a picture still stretched while it waits to be resampled are taken
    // in once it has been.
    interfacePainter.DrawSteps(world, canvas, 1, plan.cached, [&](size_t drawn) {
        if (drawn == plan.captureAfter && !textures.Resampling()) backdrop.Capture(drawn, steps[drawn - 1]);
    });
    // The pictures behind the copied steps were not asked for, and are still needed.
    textures.EndFrame(plan.cached > 0);
}

}  // namespace engine::sdl
