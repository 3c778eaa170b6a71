#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Math.h"

// Signed distance functions (negative inside) in whatever units the caller uses.
namespace content::sdf {

using engine::Vec2;

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Rotates p about the origin by `radians` (clockwise on screen, since y points down).
inline Vec2 Rotate(Vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

inline float Circle(Vec2 p, Vec2 centre, float radius) { return (p - centre).Length() - radius; }

inline float Ellipse(Vec2 p, Vec2 centre, float radiusX, float radiusY) {
    // A cheap approximation, exact on the axes; good enough for soft highlights.
    Vec2 d = p - centre;
    float k = std::sqrt((d.x * d.x) / (radiusX * radiusX) + (d.y * d.y) / (radiusY * radiusY));
    return (k - 1.0f) * std::min(radiusX, radiusY);
}

inline float RoundRect(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    float qx = std::fabs(p.x - centre.x) - half.x + radius;
    float qy = std::fabs(p.y - centre.y) - half.y + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    float outside = std::sqrt(ox * ox + oy * oy);
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

inline float RotatedRoundRect(Vec2 p, Vec2 centre, Vec2 half, float radius, float radians) {
    Vec2 local = Rotate(p - centre, -radians);
    return RoundRect(local, Vec2{0, 0}, half, radius);
}

// A capsule: the segment a-b thickened by `radius`.
inline float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).Length() - radius;
}

// Exact distance to a simple polygon (either winding).
inline float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Regular polygon with `sides` corners at distance `radius`, first corner at `phase`.
inline std::vector<Vec2> RegularPolygon(Vec2 centre, float radius, int sides, float phase) {
    std::vector<Vec2> points;
    for (int i = 0; i < sides; ++i) {
        float a = phase + 6.2831853f * float(i) / float(sides);
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return points;
}

// Star with `points` tips, alternating outer and inner radius, first tip at `phase`.
inline std::vector<Vec2> StarPolygon(Vec2 centre, float outer, float inner, int points, float phase) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = phase + 3.14159265f * float(i) / float(points);
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return v;
}

// Heart with its notch up, in a frame where the heart spans x in [-0.6, 0.6] and
// y in [-1.1, 0] (tip at the origin, y down).
inline float Heart(Vec2 p) {
    p = {std::fabs(p.x), -p.y};
    auto dot2 = [](Vec2 v) { return Dot(v, v); };
    if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - Vec2{0.25f, 0.75f})) - 0.35355339f;
    float m = std::max(p.x + p.y, 0.0f) * 0.5f;
    float d = std::sqrt(std::min(dot2(p - Vec2{0.0f, 1.0f}), dot2(p - Vec2{m, m})));
    return p.x - p.y < 0 ? -d : d;
}

// A circle of radius r1 at the origin joined smoothly to one of radius r2 at
// distance h straight up (toward negative y).
inline float UnevenCapsule(Vec2 p, float r1, float r2, float h) {
    p = {std::fabs(p.x), -p.y};
    float b = (r1 - r2) / h;
    float a = std::sqrt(1.0f - b * b);
    float k = Dot(p, Vec2{-b, a});
    if (k < 0.0f) return p.Length() - r1;
    if (k > a * h) return (p - Vec2{0.0f, h}).Length() - r2;
    return Dot(p, Vec2{a, b}) - r1;
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Outline(float d, float halfWidth) { return std::fabs(d) - halfWidth; }

}  // namespace content::sdf
