#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Math.h"

namespace content {

using engine::Vec2;

// A colour with straight (not premultiplied) alpha, channels in [0, 1].
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba Hex(uint32_t rgb, float alpha = 1.0f) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

inline Rgba Mix(Rgba from, Rgba to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// Positive amounts lighten toward white, negative ones darken toward black; alpha is kept.
inline Rgba Shade(Rgba c, float amount) {
    Rgba target = amount >= 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
    return Mix(c, target, std::fabs(amount));
}

inline Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

inline float SmoothStep(float edge0, float edge1, float v) {
    float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Axis-aligned pixel rectangle that bounds a shape; drawing never looks outside it.
struct Box {
    float x0, y0, x1, y1;

    static Box Around(Vec2 centre, float halfWidth, float halfHeight) {
        return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
    }
    static Box Around(Vec2 centre, float radius) { return Around(centre, radius, radius); }
    Box Grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

// A float RGBA drawing surface. Shapes are given as signed distances in pixels
// (negative inside) and are anti-aliased over `feather` pixels; paints map a pixel
// centre to a colour. Pixel (x, y) has its centre at (x + 0.5, y + 0.5), y downward.
class Canvas {
public:
    Canvas(int pixelWidth, int pixelHeight)
        : width(pixelWidth), height(pixelHeight), pixels(size_t(pixelWidth) * size_t(pixelHeight) * 4, 0.0f) {}

    int Width() const { return width; }
    int Height() const { return height; }
    Vec2 Centre() const { return {float(width) * 0.5f, float(height) * 0.5f}; }
    Box Bounds() const { return {0, 0, float(width), float(height)}; }

    // Distances must not change faster than the distance between the points
    // (true of exact distances and of their unions, intersections and
    // differences): whole tiles far outside a shape are skipped on one sample.
    template <class Distance, class Paint>
    void Fill(Box box, const Distance& distance, const Paint& paint, float feather = 1.0f) {
        box = box.Grown(feather);
        int xBegin = std::max(0, int(std::floor(box.x0)));
        int yBegin = std::max(0, int(std::floor(box.y0)));
        int xEnd = std::min(width, int(std::ceil(box.x1)));
        int yEnd = std::min(height, int(std::ceil(box.y1)));
        float inverseFeather = 1.0f / feather;
        float edge = 0.5f * feather;
        for (int ty = yBegin; ty < yEnd; ty += kTile) {
            for (int tx = xBegin; tx < xEnd; tx += kTile) {
                int tileXEnd = std::min(tx + kTile, xEnd), tileYEnd = std::min(ty + kTile, yEnd);
                Vec2 tileCentre{float(tx + tileXEnd) * 0.5f, float(ty + tileYEnd) * 0.5f};
                float atCentre = distance(tileCentre);
                if (atCentre - kTileReach >= edge) continue;
                bool inside = atCentre + kTileReach <= -edge;
                for (int y = ty; y < tileYEnd; ++y) {
                    for (int x = tx; x < tileXEnd; ++x) {
                        Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
                        float coverage = inside ? 1.0f : Clamp01(0.5f - distance(p) * inverseFeather);
                        if (coverage <= 0.0f) continue;
                        BlendOver(Index(x, y), paint(p), coverage);
                    }
                }
            }
        }
    }

    // Moves every pixel toward its grey by `amount` in [0, 1].
    void Desaturate(float amount);

    engine::Image ToImage() const;

private:
    static constexpr int kTile = 8;
    static constexpr float kTileReach = 5.66f;  // from a tile's centre to its corner pixels' centres, rounded up

    size_t Index(int x, int y) const { return (size_t(y) * size_t(width) + size_t(x)) * 4; }

    void BlendOver(size_t index, Rgba colour, float coverage) {
        float a = colour.a * coverage;
        float keep = 1.0f - a;
        float* px = &pixels[index];
        px[0] = colour.r * a + px[0] * keep;
        px[1] = colour.g * a + px[1] * keep;
        px[2] = colour.b * a + px[2] * keep;
        px[3] = a + px[3] * keep;
    }

    int width;
    int height;
    std::vector<float> pixels;  // premultiplied
};

// Paints.
struct Solid {
    Rgba colour;
    Rgba operator()(Vec2) const { return colour; }
};

// Blends from `from` at `start` to `to` at `end` along the line between them.
struct LinearGradient {
    Vec2 start, end;
    Rgba from, to;
    Rgba operator()(Vec2 p) const {
        Vec2 axis = end - start;
        float lengthSquared = axis.x * axis.x + axis.y * axis.y;
        Vec2 d = p - start;
        float t = Clamp01((d.x * axis.x + d.y * axis.y) / lengthSquared);
        return Mix(from, to, t);
    }
};

struct RadialGradient {
    Vec2 centre;
    float radius;
    Rgba inner, outer;
    Rgba operator()(Vec2 p) const { return Mix(inner, outer, Clamp01((p - centre).Length() / radius)); }
};

}  // namespace content
