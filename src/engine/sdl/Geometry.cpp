/*
 * Helpers that turn colours, textured quads and rounded rectangles into calls of SDL's renderer. A
 * TriangleBatch gathers quads and sends them in one call with one texture, so quads of different
 * textures need separate batches or a Draw and Clear in between. FillRoundedRect draws at once,
 * with whatever blend mode the renderer has.
 */
#include "engine/sdl/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {
// Clamping comes first so that the result fits a byte; 0.5 gives 127.5, rounded to 128.
Uint8 ToByte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

SDL_Color ToSdlColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// The corners must go round in the order of the texture's: top left, top right, bottom right,
// bottom left. A second quad starts at base 4 and adds the triangles 4, 5, 6 and 4, 6, 7.
void TriangleBatch::AddQuad(const std::array<SDL_FPoint, 4>& corners, SDL_FRect uv, SDL_Color color) {
    const int base = int(vertices.size());
    const std::array<SDL_FPoint, 4> tex{
        {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}}};
    for (size_t i = 0; i < 4; ++i) vertices.push_back({corners[i], color, tex[i]});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void TriangleBatch::Draw(SDL_Renderer* renderer, SDL_Texture* texture) const {
    if (indices.empty()) return;
    SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

void TriangleBatch::Clear() {
    vertices.clear();
    indices.clear();
}

void FillRoundedRect(SDL_Renderer* renderer, SDL_FRect rect, float radius, SDL_Color color) {
    const float x0 = std::round(rect.x), y0 = std::round(rect.y);
    const float x1 = std::round(rect.x + rect.w), y1 = std::round(rect.y + rect.h);
    if (x1 <= x0 || y1 <= y0) return;
    // At most half the shorter side: a 100 by 20 box asked for 15 gets 10.
    const float r = std::round(std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) / 2));
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    // The strips leave the corner squares to the fans below, as a translucent colour laid twice
    // would show darker.
    const std::array<SDL_FRect, 3> strips{{{x0 + r, y0, x1 - x0 - 2 * r, y1 - y0},  // middle, full height
                                           {x0, y0 + r, r, y1 - y0 - 2 * r},        // left
                                           {x1 - r, y0 + r, r, y1 - y0 - 2 * r}}};  // right
    SDL_RenderFillRectsF(renderer, strips.data(), int(strips.size()));
    if (r <= 0) return;
    constexpr int kSegments = 6;  // per corner
    const std::array<SDL_FPoint, 4> centres{{{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}}};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> triangles;
    for (int corner = 0; corner < 4; ++corner) {
        const SDL_FPoint c = centres[size_t(corner)];
        const int base = int(vertices.size());
        vertices.push_back({c, color, {0, 0}});
        for (int s = 0; s <= kSegments; ++s) {
            // With y pointing down, corner 0 sweeps from -90 to 0 degrees, from top to right, and
            // each next corner goes on 90 degrees clockwise, matching the order of centres.
            const float a = (-90.0f + 90.0f * float(corner) + 90.0f * float(s) / kSegments) * kDegToRad;
            vertices.push_back({{c.x + r * std::cos(a), c.y + r * std::sin(a)}, color, {0, 0}});
            // The base is the fan's centre and the rim starts at base + 1, so step 1 joins base,
            // base + 1 and base + 2.
            if (s > 0) triangles.insert(triangles.end(), {base, base + s, base + s + 1});
        }
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), int(vertices.size()), triangles.data(),
                       int(triangles.size()));
}

}  // namespace engine::sdl
