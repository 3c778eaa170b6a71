#pragma once
#include <SDL.h>

#include <cstdint>

#include "engine/sdl/Raster.h"

namespace engine::sdl {

// 32-bit ARGB pixels in memory (the layout of the renderer's textures), rows
// `pitch` bytes apart: a picture of one's own or the memory of a surface.
struct ArgbPixels {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;

    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + ptrdiff_t(y) * pitch);
    }
};

// Draws `from` (straight alpha) over `onto` with its top left at x, y, only inside
// `clip` (a rectangle of `onto`), giving exactly what SDL's software renderer gives
// for such a picture (SDL_BLENDMODE_BLEND). Clear pixels cost a glance and opaque
// runs a copy, where the software renderer weighs every pixel of the rectangle.
// With an alpha below 1, each pixel's alpha is first multiplied by it and rounded,
// as a picture tinted with that alpha has it.
void BlendOnto(const ArgbPixels& from, const ArgbPixels& onto, int x, int y, const SDL_Rect& clip, float alpha = 1);

// The surface's pixels when they are 32-bit with the colour where ARGB has it (with
// alpha or without), so that BlendOnto can draw into them; none otherwise.
bool ArgbLayout(const SDL_Surface& surface);

}  // namespace engine::sdl
