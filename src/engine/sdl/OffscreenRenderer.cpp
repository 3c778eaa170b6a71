/*
 * Draws frames into a surface in memory and copies them out as RGBA images or PNG files. The
 * constructor stacks the surface, a software renderer on it and the frame renderer on top; the
 * destructor takes them down in reverse.
 */
#include "engine/sdl/OffscreenRenderer.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/sdl/ImageFile.h"

namespace engine::sdl {

OffscreenRenderer::OffscreenRenderer(int w, int h, RenderServices services) : width(w), height(h) {
    if (w <= 0 || h <= 0)
        throw std::invalid_argument(fmt::format("offscreen picture size {} x {} is not positive", w, h));
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kTextureFormat);
    if (!surface) throw std::runtime_error(fmt::format("cannot make a {} x {} picture: {}", w, h, SDL_GetError()));
    software = SDL_CreateSoftwareRenderer(surface);
    if (!software) {
        // No destructor runs for an object whose constructor throws, so the surface is freed here.
        SDL_FreeSurface(surface);
        throw std::runtime_error(fmt::format("cannot make a software renderer: {}", SDL_GetError()));
    }
    frame = std::make_unique<SdlRenderer>(software, std::move(services));
    frame->SetCanvas(surface);
}

OffscreenRenderer::~OffscreenRenderer() {
    frame.reset();  // its textures belong to the software renderer
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
}

void OffscreenRenderer::Render(World& world) {
    world.SetScreenSize({float(width), float(height)});
    frame->Render(world);
}

Image OffscreenRenderer::Capture() const {
    Image image(width, height);
    // The surface's rows lie pitch bytes apart, the image's are packed: 100 pixels take 400 bytes.
    SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch, SDL_PIXELFORMAT_RGBA32,
                      image.rgba.data(), width * 4);
    return image;
}

void OffscreenRenderer::WritePng(const std::string& path) const { sdl::WritePng(Capture(), path); }

}  // namespace engine::sdl
