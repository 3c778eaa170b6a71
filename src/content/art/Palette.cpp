/*
 * Gives each colour glyph a signed distance at unit size and paints it at the size asked for.
 * DrawGlyph maps a pixel into glyph units, GlyphDistance measures it there, and the result is
 * scaled back to pixels. The corner points of the polygon glyphs are function-local statics, built
 * on first use and then shared, since the distance is evaluated for pixel after pixel.
 */
#include "content/art/Palette.h"

#include "content/art/Shapes.h"

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

const std::vector<Vec2>& TrianglePoints() {
    static const std::vector<Vec2> points = sdf::RegularPolygon({0, 0.12f}, 0.95f, 3, -kPi / 2);
    return points;
}

const std::vector<Vec2>& DiamondPoints() {
    static const std::vector<Vec2> points{{0, -0.98f}, {0.72f, 0}, {0, 0.98f}, {-0.72f, 0}};
    return points;
}

const std::vector<Vec2>& StarPoints() {
    static const std::vector<Vec2> points = sdf::StarPolygon({0, 0.06f}, 1.0f, 0.45f, 5, -kPi / 2);
    return points;
}

const std::vector<Vec2>& HexagonPoints() {
    static const std::vector<Vec2> points = sdf::RegularPolygon({0, 0}, 0.9f, 6, 0);
    return points;
}

}  // namespace

float GlyphDistance(Glyph glyph, Vec2 p) {
    switch (glyph) {
        case Glyph::Circle:  // a ring, so that it cannot pass for the square at a glance
            return sdf::Outline(sdf::Circle(p, {0, 0}, 0.6f), 0.22f);
        case Glyph::Triangle:
            return sdf::Polygon(p, TrianglePoints()) - 0.06f;
        case Glyph::Square:
            return sdf::RoundRect(p, {0, 0}, {0.7f, 0.7f}, 0.14f);
        case Glyph::Diamond:
            return sdf::Polygon(p, DiamondPoints()) - 0.03f;
        case Glyph::Star:
            return sdf::Polygon(p, StarPoints()) - 0.03f;
        case Glyph::Cross: {
            // Turning the point by 45 degrees makes the two upright bars a diagonal cross.
            Vec2 q = sdf::Rotate(p, kPi / 4);
            return sdf::Union(sdf::RoundRect(q, {0, 0}, {0.95f, 0.26f}, 0.12f),
                              sdf::RoundRect(q, {0, 0}, {0.26f, 0.95f}, 0.12f));
        }
        case Glyph::Heart: {
            constexpr float scale = 1.55f;
            // The point is divided by the scale and the distance multiplied by it, which keeps the
            // result in glyph units.
            return sdf::Heart(Vec2{p.x, p.y - 0.86f} * (1.0f / scale)) * scale;
        }
        case Glyph::Hexagon:
            return sdf::Polygon(p, HexagonPoints()) - 0.04f;
        case Glyph::Crescent:
            // The cut-out circle sits up and to the right, leaving the crescent at the lower left.
            return sdf::Subtract(sdf::Circle(p, {0, 0}, 0.88f), sdf::Circle(p, {0.42f, -0.3f}, 0.72f));
        case Glyph::Drop:
            return sdf::UnevenCapsule(p - Vec2{0, 0.36f}, 0.6f, 0.05f, 1.28f);
    }
    // A positive distance means outside, so an unknown value draws nothing.
    return 1.0f;
}

void DrawGlyph(Canvas& canvas, Glyph glyph, Vec2 centre, float radius, Rgba colour) {
    // The radius must not be zero.
    float inverse = 1.0f / radius;
    canvas.Fill(
        Box::Around(centre, radius * 1.1f),
        [&](Vec2 p) { return GlyphDistance(glyph, (p - centre) * inverse) * radius; }, Solid{colour});
}

}  // namespace content
