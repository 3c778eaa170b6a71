#include "engine/sdl/PlaneLook.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::sdl {
namespace {
constexpr float kBrightnessToColour = 0.75f;

// Hash of a lattice point to [0, 1).
float Lattice(int x, int y) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return float(h & 0xFFFFFFu) / float(0x1000000u);
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

float ValueNoise(float x, float y) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = Smooth(x - float(ix)), fy = Smooth(y - float(iy));
    const float top = Lerp(Lattice(ix, iy), Lattice(ix + 1, iy), fx);
    const float bottom = Lerp(Lattice(ix, iy + 1), Lattice(ix + 1, iy + 1), fx);
    return Lerp(top, bottom, fy);
}

// Three octaves: large blotches with ragged borders.
float Blotches(float x, float y) {
    return 0.6f * ValueNoise(x, y) + 0.28f * ValueNoise(2.1f * x + 17, 2.1f * y + 5) +
           0.12f * ValueNoise(4.3f * x + 41, 4.3f * y + 29);
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Rounded to nearest, halves up, without a libm call per byte.
uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

PlaneLook LookOf(Color tint, const Material* material) {
    PlaneLook look;
    look.body = tint;
    if (!material || material->Path() != kPlaneMaterial) return look;
    const Color colour = material->GetColor("_Color");
    // A material that never had a brightness shows its colour as it is.
    const float factor = material->HasFloat("_Brightness") ? material->GetFloat("_Brightness") * kBrightnessToColour : 1;
    look.body = {std::min(1.0f, tint.r * colour.r * factor), std::min(1.0f, tint.g * colour.g * factor),
                 std::min(1.0f, tint.b * colour.b * factor), tint.a * colour.a};
    look.dissolve = std::clamp(material->GetFloat("_Value"), 0.0f, 1.0f);
    look.edgeWidth = std::max(0.0f, material->GetFloat("_DissSize"));
    return look;
}

DissolveMask::DissolveMask(const Raster& raster, const Linear2& toScreen, float localSize) : base(raster) {
    const Image& image = base.image;
    noise.assign(size_t(image.width) * size_t(image.height), 0);
    const Linear2 toLocal = toScreen.Inverse();
    const float cell = std::max(localSize, 1e-3f) / 4.5f;
    constexpr int kBins = 4096;
    std::vector<int> histogram(kBins, 0);
    int covered = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const size_t i = size_t(y) * size_t(image.width) + size_t(x);
            const Vec2 local = toLocal.Apply({float(base.left + x) + 0.5f, float(base.top + y) + 0.5f});
            noise[i] = std::clamp(Blotches(local.x / cell, local.y / cell), 0.0f, 0.999999f);
            if (image.Pixel(x, y)[3] == 0) continue;
            ++histogram[size_t(noise[i] * kBins)];
            ++covered;
        }
    if (covered == 0) return;
    // Replace each value by its rank among the covered pixels: the noise then spreads
    // evenly, and a progress of p eats about the share p of the shape.
    std::vector<float> rank(kBins);
    int below = 0;
    for (size_t b = 0; b < kBins; ++b) {
        rank[b] = (float(below) + 0.5f * float(histogram[b])) / float(covered);
        below += histogram[b];
    }
    for (float& n : noise) n = std::min(rank[size_t(n * kBins)], 0.999999f);
}

void DissolveMask::Paint(const PlaneLook& look, Image& out) const {
    const Image& picture = base.image;
    const int width = picture.width, height = picture.height;
    if (out.width != width || out.height != height) out = Image(width, height);
    const float front = look.dissolve;
    // The glowing band grows in with the progress, so a dissolve starts from a plain plane.
    const float edge = std::min(look.edgeWidth, front);
    // A warm, bright rim: it reads as lit on pale and on dark planes alike.
    const Color glow = Mix(look.body, Color(1.0f, 0.72f, 0.18f, look.body.a), 0.85f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* src = picture.Pixel(x, y);
            uint8_t* dst = out.Pixel(x, y);
            const float n = noise[size_t(y) * size_t(width) + size_t(x)];
            if (src[3] == 0 || n < front) {
                dst[0] = dst[1] = dst[2] = dst[3] = 0;
                continue;
            }
            const Color texel{float(src[0]) / 255, float(src[1]) / 255, float(src[2]) / 255, float(src[3]) / 255};
            Color c = Times(texel, look.body);
            if (n < front + edge) c = Mix(Times(texel, glow), c, (n - front) / edge);
            dst[0] = Byte(c.r);
            dst[1] = Byte(c.g);
            dst[2] = Byte(c.b);
            dst[3] = Byte(c.a);
        }
}

}  // namespace engine::sdl
