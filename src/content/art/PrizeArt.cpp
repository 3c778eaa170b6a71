/*
 * Paints item icons and composes them into prize pictures from signed distance shapes. Prize makes
 * a canvas, lays down a glow, picks a list of icons by name and hands each to DrawItemIcon, which
 * sets up an IconFrame and calls the matching painter. Painters work in grid units and let the
 * frame turn these into canvas positions and lengths. Fills go from back to front, so moving one
 * changes what covers what. The shapes passed to Fill refer to local variables, so they are good
 * only for the duration of that call.
 */
#include <array>
#include <cmath>

#include "content/art/Painters.h"
#include "content/art/Shapes.h"

namespace content::paint {

namespace {

constexpr float kPi = 3.14159265f;

// Icons are laid out on a 100 x 100 grid around their centre and scaled to `size`.
struct IconFrame {
    Vec2 centre;
    // Pixels per grid step: at size 190 it is 1.9, so At(10, 0) lies 19 pixels right of the
    // centre.
    float unit;
    Vec2 At(float x, float y) const { return centre + Vec2{x, y} * unit; }
    float Len(float v) const { return v * unit; }
    // Reaches 55 units out, not 50, because some art leaves the grid: the broom's lowest bristle
    // corner comes to about 52.
    Box Bounds() const { return Box::Around(centre, 55.0f * unit); }
};

void DrawSparkle(Canvas& canvas, Vec2 c, float r, Rgba colour) {
    // A phase of -pi/2 puts the first of the four tips straight up, since y points down; the small
    // inner radius pinches the star into thin rays.
    auto star = sdf::StarPolygon(c, r, r * 0.28f, 4, -kPi / 2);
    canvas.Fill(
        Box::Around(c, r), [&](Vec2 p) { return sdf::Polygon(p, star); }, Solid{colour});
}

void DrawAddOutPoint(Canvas& canvas, const IconFrame& f) {
    Box box = f.Bounds();
    // The plus stands at the slot's upper left: the item button's stock badge and
    // video marker take its upper right corner.
    Vec2 s = f.At(6, 6);
    float r = f.Len(36);
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Circle(p, s + Vec2{0, f.Len(3)}, r);
        },
        Solid{{0, 0, 0, 0.25f}}, f.Len(4));
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, s, r); },
        LinearGradient{s - Vec2{0, r}, s + Vec2{0, r}, Hex(0xFFFFFF), Hex(0xAEB9C8)});
    // Leaves a ring 36 - 27 = 9 units wide. Its gradient runs dark to light, against the ring's
    // light to dark, which makes the disc look sunken.
    float inner = f.Len(27);
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, s, inner); },
        LinearGradient{s - Vec2{0, inner}, s + Vec2{0, inner}, Hex(0x364052), Hex(0x6C7A90)});
    Vec2 b = f.At(-27, -27);
    float br = f.Len(19);
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, b, br + f.Len(3.5f)); }, Solid{{1, 1, 1, 1}});
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, b, br); },
        LinearGradient{b - Vec2{0, br}, b + Vec2{0, br}, Hex(0x7BE86A), Hex(0x22A844)});
    float arm = f.Len(11), thick = f.Len(3.8f);
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Union(sdf::Segment(p, b - Vec2{arm, 0}, b + Vec2{arm, 0}, thick),
                              sdf::Segment(p, b - Vec2{0, arm}, b + Vec2{0, arm}, thick));
        },
        Solid{{1, 1, 1, 1}});
}

void DrawDestroyPlane(Canvas& canvas, const IconFrame& f) {
    Box box = f.Bounds();
    // A pastel plate with a crack, and a hammer coming down on it.
    Vec2 plate = f.At(-2, 16);
    Vec2 half{f.Len(38), f.Len(24)};
    float angle = -0.22f;
    // Shared by the plate, its lower edge and the clipping of the crack, so all three follow a
    // change of position or tilt.
    auto plateShape = [&](Vec2 p) { return sdf::RotatedRoundRect(p, plate, half, f.Len(8), angle); };
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // Sampling a shape at p minus an offset moves the shape by that offset, here 4 units
            // down.
            return plateShape(p - Vec2{0, f.Len(4)});
        },
        Solid{Hex(0x5B79B8)});
    canvas.Fill(box, plateShape,
                LinearGradient{plate - Vec2{0, half.y}, plate + Vec2{0, half.y}, Hex(0xCFE3FF), Hex(0x96BDF5)});
    for (float x : {-24.0f, 24.0f}) {
        // The holes are placed along the plate's own width, so their offsets are turned by the
        // plate's angle before being added.
        Vec2 hole = plate + sdf::Rotate(Vec2{f.Len(x), 0}, angle);
        canvas.Fill(
            box, [&](Vec2 p) { return sdf::Circle(p, hole, f.Len(5)); }, Solid{Hex(0x33415E)});
    }
    std::vector<Vec2> crack{f.At(2, 2), f.At(-4, 12), f.At(4, 20), f.At(-2, 34)};
    canvas.Fill(
        box,
        [&](Vec2 p) {
            float d = 1e9f;
            for (size_t i = 1; i < crack.size(); ++i)
                d = sdf::Union(d, sdf::Segment(p, crack[i - 1], crack[i], f.Len(1.6f)));
            return sdf::Intersect(d, plateShape(p));
        },
        Solid{Hex(0x33415E)});
    Vec2 grip = f.At(34, 30), neck = f.At(6, -14);
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Segment(p, grip, neck, f.Len(6)); },
        LinearGradient{grip, neck, Hex(0x9A5B24), Hex(0xE0A463)});
    Vec2 axis = neck - grip;
    float handleAngle = std::atan2(axis.y, axis.x);
    // The head's centre lies 8 units beyond the neck along the handle, near grid point (1.7,
    // -20.7). The extra quarter turn below sets its long side across the handle.
    Vec2 head = neck + Vec2{std::cos(handleAngle), std::sin(handleAngle)} * f.Len(8);
    float headAngle = handleAngle + kPi / 2;
    Vec2 headHalf{f.Len(24), f.Len(11)};
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::RotatedRoundRect(p, head + Vec2{0, f.Len(3)}, headHalf, f.Len(4), headAngle);
        },
        Solid{Hex(0x4A5260)});
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::RotatedRoundRect(p, head, headHalf, f.Len(4), headAngle); },
        LinearGradient{head - Vec2{0, headHalf.y}, head + Vec2{0, headHalf.y}, Hex(0xF1F4F8), Hex(0x8792A2)});
    for (auto [x, y, r] : {std::array<float, 3>{-30, -6, 7}, {-22, -24, 5}, {-38, 10, 4}}) {
        DrawSparkle(canvas, f.At(x, y), f.Len(r), Hex(0xFFD23A));
    }
}

void DrawClearOutPoint(Canvas& canvas, const IconFrame& f) {
    Box box = f.Bounds();
    // A broom sweeping, with sparkles where it has cleaned.
    Vec2 top = f.At(30, -40), base = f.At(-4, 4);
    Vec2 axis = base - top;
    float length = axis.Length();
    // Needs a non-zero icon size, or the length divided by here is zero.
    Vec2 down = axis * (1.0f / length);
    float angle = std::atan2(down.x, down.y);  // turns local +y onto the handle's direction
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Segment(p, top, base, f.Len(4.5f)); },
        LinearGradient{top, base, Hex(0xE0A463), Hex(0x9A5B24)});
    // Maps broom coordinates, with the origin at the handle's foot and +y along the handle, to the
    // canvas: local(0, 40) lands near grid point (-28.5, 35.7).
    auto local = [&](float x, float y) { return base + sdf::Rotate(Vec2{f.Len(x), f.Len(y)}, -angle); };
    std::vector<Vec2> bristles{local(-11, 4), local(11, 4), local(24, 40), local(-24, 40)};
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Polygon(p, bristles) - f.Len(2); },
        LinearGradient{local(0, 4), local(0, 40), Hex(0xFFE07A), Hex(0xE9A72A)});
    for (float x : {-12.0f, -4.0f, 4.0f, 12.0f}) {
        // Strands start at 0.45 of their final x, so they fan out with the bristles: the outer one
        // goes from 5.4 to 12.
        Vec2 from = local(x * 0.45f, 12), to = local(x, 38);
        canvas.Fill(
            box, [&](Vec2 p) { return sdf::Segment(p, from, to, f.Len(1.2f)); }, Solid{Hex(0xB9781C, 0.8f)});
    }
    // Painted after handle and bristles so that it hides where they meet.
    Vec2 band = local(0, 5);
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::RotatedRoundRect(p, band, {f.Len(13), f.Len(5)}, f.Len(3), -angle);
        },
        Solid{Hex(0xE8424B)});
    for (auto [x, y, r] : {std::array<float, 3>{30, 22, 10}, {14, 38, 6}, {40, 2, 5}}) {
        DrawSparkle(canvas, f.At(x, y), f.Len(r), Hex(0x5FD3FF));
    }
}

void DrawGlow(Canvas& canvas) {
    Vec2 o = canvas.Centre();
    float r = float(canvas.Width()) * 0.48f;
    // The gradient reaches zero alpha at the circle's own radius, so no edge shows.
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, o, r); },
        RadialGradient{o, r, Hex(0xFFF3B0, 0.85f), Hex(0xFFD36B, 0.0f)});
}

}  // namespace

void DrawItemIcon(Canvas& canvas, ItemIcon icon, Vec2 centre, float size) {
    IconFrame frame{centre, size / 100.0f};
    // There is no default: a value outside these cases leaves the canvas as it was.
    switch (icon) {
        case ItemIcon::AddOutPoint:
            DrawAddOutPoint(canvas, frame);
            break;
        case ItemIcon::DestroyPlane:
            DrawDestroyPlane(canvas, frame);
            break;
        case ItemIcon::ClearOutPoint:
            DrawClearOutPoint(canvas, frame);
            break;
    }
}

Canvas Prize(std::string_view name) {
    Canvas canvas(kPrizePixels, kPrizePixels);
    DrawGlow(canvas);
    Vec2 o = canvas.Centre();
    struct Placed {
        ItemIcon icon;
        // In canvas pixels from the centre, not in grid units.
        Vec2 offset;
        float size;
    };
    // Names are compared exactly. One that matches none of them leaves the list empty, and the
    // picture is the glow alone.
    std::vector<Placed> icons;
    if (name == "AddOutPoint") icons = {{ItemIcon::AddOutPoint, {0, 0}, 190}};
    if (name == "DestroyPlane") icons = {{ItemIcon::DestroyPlane, {0, 0}, 190}};
    if (name == "ClearOutPoint") icons = {{ItemIcon::ClearOutPoint, {0, 0}, 190}};
    if (name == "MixAddClear")
        icons = {{ItemIcon::AddOutPoint, {-44, -34}, 140}, {ItemIcon::ClearOutPoint, {40, 34}, 140}};
    if (name == "MixAddDestroy")
        icons = {{ItemIcon::AddOutPoint, {-44, -34}, 140}, {ItemIcon::DestroyPlane, {40, 34}, 140}};
    if (name == "MixAll") {
        // The lower two stand 122 pixels apart and are 112 wide, so their grids do not overlap.
        icons = {{ItemIcon::DestroyPlane, {0, -54}, 112},
                 {ItemIcon::AddOutPoint, {-60, 44}, 112},
                 {ItemIcon::ClearOutPoint, {62, 44}, 112}};
    }
    // List order is paint order, so a later icon covers an earlier one where they meet.
    for (const Placed& placed : icons) DrawItemIcon(canvas, placed.icon, o + placed.offset, placed.size);
    return canvas;
}

}  // namespace content::paint
