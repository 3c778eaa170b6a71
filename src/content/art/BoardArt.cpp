/*
 * Builds each picture on a Canvas of its own by stacking Fill calls, so a later call covers an
 * earlier one and the order of the calls is the order of depth. A call pairs a signed distance in
 * pixels with a paint; y grows downward, so adding to y moves a shape toward the bottom edge. The
 * functions share constants but no changing state, so they can run in any order, and each hands
 * its finished canvas back by value.
 */
#include <array>
#include <cmath>

#include "content/art/Painters.h"
#include "content/art/Shapes.h"

namespace content::paint {

namespace {

constexpr float kPi = 3.14159265f;

// The alpha of `bubbles` sets how strongly the pattern shows over the blend from `top` to
// `bottom`.
struct GradientLook {
    Rgba top, bottom, bubbles;
};

// The row number is the index GradientBackground takes, so moving a row changes which backdrop an
// index gives.
constexpr std::array<GradientLook, 6> kGradients{{
    {Hex(0xFFE3C2), Hex(0xF79FB4), Hex(0xFFFFFF, 0.16f)},  // peach to rose
    {Hex(0xC9F0FF), Hex(0x8AA8F5), Hex(0xFFFFFF, 0.16f)},  // sky
    {Hex(0xE2F7C8), Hex(0x7FD3B0), Hex(0xFFFFFF, 0.18f)},  // mint
    {Hex(0xE9D8FF), Hex(0xA78BEA), Hex(0xFFFFFF, 0.16f)},  // lavender
    {Hex(0xFFF4B8), Hex(0xFFB36B), Hex(0xFFFFFF, 0.18f)},  // sunrise
    {Hex(0x3B4A8C), Hex(0x1B1F45), Hex(0x9FB4FF, 0.12f)},  // night
}};

// Soft round shapes scattered over a backdrop; positions in fractions of the picture.
constexpr std::array<std::array<float, 3>, 9> kBubbles{{
    {0.12f, 0.08f, 0.16f},
    {0.86f, 0.18f, 0.22f},
    {0.30f, 0.34f, 0.09f},
    {0.78f, 0.52f, 0.12f},
    {0.08f, 0.62f, 0.20f},
    {0.52f, 0.74f, 0.08f},
    {0.92f, 0.86f, 0.18f},
    {0.28f, 0.94f, 0.13f},
    {0.60f, 0.10f, 0.07f},
}};

// Every other backdrop has the pattern mirrored, so that neighbours in the choice window differ.
void DrawBubbles(Canvas& canvas, Rgba colour, bool mirrored) {
    float w = float(canvas.Width()), h = float(canvas.Height());
    for (const auto& b : kBubbles) {
        // Mirroring flips x alone: a bubble at 0.12 of the width moves to 0.88.
        Vec2 c{(mirrored ? 1.0f - b[0] : b[0]) * w, b[1] * h};
        // The radius is a fraction of the width, never of the height, so the shapes stay round on
        // a tall picture. Some reach past the edge (0.92 + 0.18 = 1.10 of the width) and Fill
        // clips them.
        float r = b[2] * w;
        canvas.Fill(
            Box::Around(c, r), [&](Vec2 p) { return sdf::Circle(p, c, r); }, Solid{colour}, 6.0f);
    }
}

}  // namespace

Canvas OutPoint() {
    Canvas canvas(kOutPointPixels, kOutPointPixels);
    Vec2 o = canvas.Centre();
    Box box = canvas.Bounds();
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Circle(p, o + Vec2{0, 3}, 42.0f);
        },
        Solid{{0, 0, 0, 0.3f}}, 6.0f);
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, o, 42.0f); },
        LinearGradient{o + Vec2{0, -42}, o + Vec2{0, 42}, Hex(0xFFFFFF), Hex(0xB8C2D0)});
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Outline(sdf::Circle(p, o, 40.5f), 1.0f); }, Solid{Hex(0x8D99AB, 0.8f)});
    // The recess a screw drops into.
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Circle(p, o + Vec2{0, 1.5f}, 33.0f);
        },
        Solid{Hex(0xFFFFFF, 0.9f)});
    // Dark above and lighter below, the reverse of the outer disc, which makes this part look
    // sunken.
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, o, 33.0f); },
        LinearGradient{o + Vec2{0, -33}, o + Vec2{0, 33}, Hex(0x3A4456), Hex(0x6A778C)});
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // Taking away the same circle moved 6 pixels down leaves a crescent along the upper
            // edge, the shadow of the recess's wall.
            return sdf::Subtract(sdf::Circle(p, o, 33.0f), sdf::Circle(p, o + Vec2{0, 6}, 33.0f));
        },
        Solid{{0, 0, 0, 0.35f}}, 2.0f);
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Outline(sdf::Circle(p, o, 20.0f), 1.0f); }, Solid{Hex(0xFFFFFF, 0.12f)});
    return canvas;
}

Canvas Hole() {
    Canvas canvas(kHolePixels, kHolePixels);
    Vec2 o = canvas.Centre();
    Box box = canvas.Bounds();
    constexpr float r = 30.0f;
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // The light disc is 1.5 larger and 1.5 lower than the dark one, so the two touch at
            // the top and the rim widens to 3 pixels at the bottom.
            return sdf::Circle(p, o + Vec2{0, 1.5f}, r + 1.5f);
        },
        Solid{{1, 1, 1, 0.55f}});
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, o, r); },
        LinearGradient{o + Vec2{0, -r}, o + Vec2{0, r}, Hex(0x1E2330, 0.85f), Hex(0x434B5E, 0.75f)});
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Subtract(sdf::Circle(p, o, r), sdf::Circle(p, o + Vec2{0, 7}, r));
        },
        Solid{{0, 0, 0, 0.35f}}, 2.0f);
    return canvas;
}

// The guide's pointer: a bold arrow pointing down at the screw to tap.
Canvas GuidePointer() {
    Canvas canvas(kGuidePointerWidth, kGuidePointerHeight);
    // The 10 pixels below the tip leave room for growth: the face adds 2 and the dark outline 5
    // more, which ends 3 pixels above the canvas edge.
    const Vec2 tip{kGuidePointerWidth / 2.0f, kGuidePointerHeight - 10.0f};
    const std::vector<Vec2> arrow{{tip.x, tip.y},          {tip.x - 40, tip.y - 44}, {tip.x - 16, tip.y - 44},
                                  {tip.x - 16, 12},        {tip.x + 16, 12},         {tip.x + 16, tip.y - 44},
                                  {tip.x + 40, tip.y - 44}};
    // Subtracting from a distance grows the shape and rounds its outer corners; the shadow and the
    // outline grow this same shape further.
    auto shape = [&](Vec2 p) { return sdf::Polygon(p, arrow) - 2.0f; };
    canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return shape(p - Vec2{0, 4}) - 3.0f; }, Solid{{0, 0, 0, 0.25f}}, 3.0f);
    canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return shape(p) - 5.0f; }, Solid{Hex(0x2E3A59)});
    canvas.Fill(canvas.Bounds(), shape,
                LinearGradient{{tip.x, 12}, tip, Hex(0xFFFFFF), Hex(0xFFE08A)});
    return canvas;
}

Canvas Particle() {
    Canvas canvas(kParticlePixels, kParticlePixels);
    Vec2 o = canvas.Centre();
    // Both stops are white and differ in alpha alone, so the disc fades out without darkening or
    // showing a hard rim.
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, o, 15.0f); },
        RadialGradient{o, 15.0f, {1, 1, 1, 1}, {1, 1, 1, 0}});
    return canvas;
}

Canvas Sparkle() {
    Canvas canvas(kSparklePixels, kSparklePixels);
    Vec2 o = canvas.Centre();
    auto star = sdf::StarPolygon(o, 30.0f, 6.0f, 4, -kPi / 2);
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, o, 16.0f); },
        RadialGradient{o, 16.0f, {1, 1, 1, 0.7f}, {1, 1, 1, 0}});
    // Drawn after the glow so that the star stays solid white over it.
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Polygon(p, star); }, Solid{{1, 1, 1, 1}});
    return canvas;
}

Canvas PlainBackground() {
    // Near white, so that a tint shows its own colour, with a faint pattern of dots.
    Canvas canvas(kBackgroundWidth, kBackgroundHeight);
    // A constant distance far below zero counts as inside everywhere, so every pixel is painted at
    // full coverage.
    canvas.Fill(
        canvas.Bounds(), [](Vec2) { return -1e3f; },
        LinearGradient{{0, 0}, {0, float(kBackgroundHeight)}, Hex(0xFFFFFF), Hex(0xE9E9E9)});
    constexpr float spacing = 30.0f;
    canvas.Fill(
        canvas.Bounds(),
        [&](Vec2 p) {
            float row = std::floor(p.y / spacing);
            // Odd rows move by half a spacing, 15 pixels, which staggers the dots.
            float shift = float(int(row) % 2) * spacing * 0.5f;
            float x = p.x + shift;
            // The offset from the centre of the pixel's own cell. This distance jumps at cell
            // borders, but a dot ends 15 - 3.2 = 11.8 pixels from them, beyond the reach of one of
            // Fill's tiles, so no part of a dot is skipped.
            Vec2 cell{x - (std::floor(x / spacing) + 0.5f) * spacing, p.y - (row + 0.5f) * spacing};
            return cell.Length() - 3.2f;
        },
        Solid{{0, 0, 0, 0.045f}});
    return canvas;
}

Canvas GradientBackground(int index) {
    // The index is not checked here; it must be 0 to 5.
    const GradientLook& look = kGradients[size_t(index)];
    Canvas canvas(kBackgroundWidth, kBackgroundHeight);
    // The end point lies 0.3 of the width to the right, so the blend leans a little; pixels past
    // it keep the bottom colour.
    canvas.Fill(
        canvas.Bounds(), [](Vec2) { return -1e3f; },
        LinearGradient{{0, 0}, {float(kBackgroundWidth) * 0.3f, float(kBackgroundHeight)}, look.top, look.bottom});
    DrawBubbles(canvas, look.bubbles, index % 2 == 1);
    return canvas;
}

}  // namespace content::paint
