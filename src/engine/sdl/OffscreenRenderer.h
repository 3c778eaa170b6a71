#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine::sdl {

// Headless frames: SDL's software renderer drawing into a picture of a fixed size,
// with the same drawing code as the window. Needs no video driver.
class OffscreenRenderer : public Renderer {
public:
    OffscreenRenderer(int width, int height, RenderServices services = {});
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Sets the world's screen size to the picture's, then draws the frame.
    void Render(World& world) override;

    int Width() const { return width; }
    int Height() const { return height; }
    // The last frame drawn.
    Image Capture() const;
    void WritePng(const std::string& path) const;

private:
    int width, height;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* software = nullptr;
    std::unique_ptr<SdlRenderer> frame;
};

}  // namespace engine::sdl
