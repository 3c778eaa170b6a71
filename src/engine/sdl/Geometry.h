#pragma once
#include <SDL.h>

#include <array>
#include <vector>

#include "engine/scene/Math.h"

namespace engine::sdl {

// Straight colour to SDL's bytes, each channel clamped to 0..1.
SDL_Color ToSdlColor(Color c);

// Triangles sent to the renderer in one call, textured by one texture or by none.
class TriangleBatch {
public:
    // Corners in drawing order around the quad (top left, top right, bottom right,
    // bottom left of the picture); uv is the part of the texture it shows.
    void AddQuad(const std::array<SDL_FPoint, 4>& corners, SDL_FRect uv, SDL_Color color);
    bool Empty() const { return indices.empty(); }
    void Draw(SDL_Renderer* renderer, SDL_Texture* texture) const;
    void Clear();

private:
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// A rectangle with rounded corners, on whole pixels; the radius is clamped to half
// the shorter side. Straight parts are filled as rectangles, which a software
// renderer blends far faster than triangles; only the corners are triangles.
void FillRoundedRect(SDL_Renderer* renderer, SDL_FRect rect, float radius, SDL_Color color);

}  // namespace engine::sdl
