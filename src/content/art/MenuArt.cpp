/*
 * Draws the main-menu pictures, each on a new canvas that is returned to the caller. A picture is
 * a stack of fills painted back to front, so the order of the calls decides what covers what. Each
 * fill pairs a signed distance function, negative inside the shape, with a flat colour, a gradient
 * or a function of the pixel. The icon helpers place everything relative to a centre they are
 * given, with y running down, and most of their sizes are fixed pixel counts that do not follow
 * the canvas size.
 */
#include <array>
#include <cmath>

#include "content/art/Painters.h"
#include "content/art/Shapes.h"

namespace content::paint {

namespace {

constexpr float kPi = 3.14159265f;

// MenuButton indexes this table with the MenuIcon value, so the rows must keep the order of that
// enumeration, and a new icon needs a row here as well as a case in the switch.
constexpr RaisedLook kBadges[] = {
    {Hex(0xFFB25A), Hex(0xFF7A1F), Hex(0xC2520E)},  // sign-in
    {Hex(0xC99BFF), Hex(0x8B4BE8), Hex(0x5C2AA6)},  // turntable
    {Hex(0x7BE86A), Hex(0x2DB64A), Hex(0x1C7A33)},  // weekly tasks
    {Hex(0x7FD8FF), Hex(0x2F8CF0), Hex(0x1E58B3)},  // options
    {Hex(0xFF9FD0), Hex(0xF0509A), Hex(0xB12A6B)},  // skins
    {Hex(0x6FE3D8), Hex(0x1DB2A8), Hex(0x117A73)},  // collection
    {Hex(0x8FA6FF), Hex(0x4A5FE0), Hex(0x2D3BA0)},  // rank
    {Hex(0xFF8A80), Hex(0xE8343F), Hex(0xA61E2B)},  // favourites
    {Hex(0xB8C4D6), Hex(0x7D8BA3), Hex(0x4F5B70)},  // privacy
};

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kInk = Hex(0x3B3350);

// Clockwise angle from the top of the picture (y runs down), 0 to 2 pi.
float ClockAngle(Vec2 d) {
    // Swapping the usual atan2 arguments and negating y puts zero at the top: (10, 0), to the
    // right, gives pi / 2, and (-10, 0) gives -pi / 2, which is lifted to 3 pi / 2. Rounding can
    // lift a tiny negative angle to 2 pi itself, so callers that turn angles into sector numbers
    // need their modulo.
    float a = std::atan2(d.x, -d.y);
    return a < 0 ? a + 2 * kPi : a;
}

void FillShape(Canvas& canvas, const auto& distance, Rgba colour, float feather = 1.0f) {
    canvas.Fill(canvas.Bounds(), distance, Solid{colour}, feather);
}

void DrawCalendar(Canvas& canvas, Vec2 c) {
    FillShape(canvas, [&](Vec2 p) { return sdf::RoundRect(p, c + Vec2{0, 6}, {38, 34}, 9); }, kWhite);
    FillShape(canvas, [&](Vec2 p) { return sdf::Intersect(sdf::RoundRect(p, c + Vec2{0, 6}, {38, 34}, 9), c.y - 12 - p.y); },
              Hex(0xE8343F));
    for (float x : {-18.0f, 18.0f})
        FillShape(canvas, [&](Vec2 p) { return sdf::Segment(p, c + Vec2{x, -34}, c + Vec2{x, -20}, 5); }, Hex(0x6B7280));
    // The two strokes share the point (-4, 24), which makes the tick's elbow continuous.
    FillShape(canvas,
              [&](Vec2 p) {
                  return sdf::Union(sdf::Segment(p, c + Vec2{-14, 14}, c + Vec2{-4, 24}, 5),
                                    sdf::Segment(p, c + Vec2{-4, 24}, c + Vec2{16, 2}, 5));
              },
              Hex(0x2DB64A));
}

void DrawMiniWheel(Canvas& canvas, Vec2 c) {
    const Rgba colours[] = {Hex(0xFFD21A), Hex(0xFF6FB8), Hex(0x4FD2F7), Hex(0xB4E655)};
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c, 40); },
        [&](Vec2 p) { return colours[int(ClockAngle(p - c) / (kPi / 4)) % 4]; });
    FillShape(canvas, [&](Vec2 p) { return sdf::Outline(sdf::Circle(p, c, 40), 3.5f); }, kWhite);
    FillShape(canvas, [&](Vec2 p) { return sdf::Circle(p, c, 9); }, kWhite);
    // The tip ends 34 pixels above the centre, 6 inside the disc of radius 40, so the pointer has
    // to be painted after the disc and its white ring.
    std::vector<Vec2> pointer{c + Vec2{-9, -52}, c + Vec2{9, -52}, c + Vec2{0, -34}};
    FillShape(canvas, [&](Vec2 p) { return sdf::Polygon(p, pointer) - 1.5f; }, Hex(0xE8343F));
}

void DrawClipboard(Canvas& canvas, Vec2 c) {
    FillShape(canvas, [&](Vec2 p) { return sdf::RoundRect(p, c + Vec2{0, 4}, {32, 40}, 8); }, kWhite);
    FillShape(canvas, [&](Vec2 p) { return sdf::RoundRect(p, c + Vec2{0, -36}, {16, 8}, 4); }, Hex(0xB36A0F));
    for (int row = 0; row < 3; ++row) {
        // Rows fall at -12, 5 and 22, within the sheet's span of -36 to 44.
        const float y = -12 + 17 * float(row);
        FillShape(canvas, [&](Vec2 p) { return sdf::Circle(p, c + Vec2{-17, y}, 5); }, Hex(0x2DB64A));
        FillShape(canvas, [&](Vec2 p) { return sdf::Segment(p, c + Vec2{-5, y}, c + Vec2{20, y}, 3.5f); }, Hex(0x9AA3B2));
    }
}

void DrawGear(Canvas& canvas, Vec2 c) {
    FillShape(canvas,
              [&](Vec2 p) {
                  float d = sdf::Circle(p, c, 30);
                  // Each tooth is turned by the same angle as its position, so it points outwards.
                  // Teeth span 25 to 43 pixels from the centre and so overlap the body of radius
                  // 30 without a gap.
                  for (int i = 0; i < 8; ++i)
                      d = sdf::Union(d, sdf::RotatedRoundRect(p, c + sdf::Rotate({0, -34}, float(i) * kPi / 4), {9, 9},
                                                               3, float(i) * kPi / 4));
                  // Cutting the hole out of the shape, instead of painting over it, lets the badge
                  // behind show through.
                  return sdf::Subtract(d, sdf::Circle(p, c, 13));
              },
              kWhite);
}

void DrawPalette(Canvas& canvas, Vec2 c) {
    FillShape(canvas,
              [&](Vec2 p) { return sdf::Subtract(sdf::Ellipse(p, c, 44, 36), sdf::Circle(p, c + Vec2{22, 16}, 10)); },
              kWhite);
    const std::pair<Vec2, Rgba> dots[] = {{{-22, -6}, Hex(0xE53935)}, {{-6, -20}, Hex(0xFFD21A)},
                                          {{16, -16}, Hex(0x1F6BF0)}, {{-16, 16}, Hex(0x14A044)}};
    // The init capture gives the lambda its own copy of the structured binding, which not every
    // compiler lets a lambda capture directly.
    for (auto [at, colour] : dots) FillShape(canvas, [&, at = at](Vec2 p) { return sdf::Circle(p, c + at, 8); }, colour);
}

void DrawPhotos(Canvas& canvas, Vec2 c) {
    FillShape(canvas, [&](Vec2 p) { return sdf::RotatedRoundRect(p, c + Vec2{-8, -4}, {30, 26}, 5, -0.25f); },
              Hex(0xDFF7F4));
    FillShape(canvas, [&](Vec2 p) { return sdf::RoundRect(p, c + Vec2{8, 6}, {32, 28}, 5); }, kWhite);
    std::vector<Vec2> hills{c + Vec2{-16, 26}, c + Vec2{2, 2}, c + Vec2{14, 16}, c + Vec2{22, 8}, c + Vec2{32, 26}};
    // The clip rectangle is inset 6 pixels from the white card, so the hills keep a white border
    // even if their points are moved outwards.
    FillShape(canvas, [&](Vec2 p) { return sdf::Intersect(sdf::Polygon(p, hills), sdf::RoundRect(p, c + Vec2{8, 6}, {26, 22}, 3)); },
              Hex(0x1DB2A8));
    FillShape(canvas, [&](Vec2 p) { return sdf::Circle(p, c + Vec2{22, -6}, 6); }, Hex(0xFFD21A));
}

void DrawTrophy(Canvas& canvas, Vec2 c) {
    const Rgba gold = Hex(0xFFD54A);
    FillShape(canvas,
              [&](Vec2 p) {
                  // Keeps the part of the circle above c.y + 2, which gives the cup a flat base.
                  // The stem starts at c.y, so the two overlap by 2 pixels.
                  float cup = sdf::Intersect(sdf::Circle(p, c + Vec2{0, -22}, 30), p.y - (c.y + 2));
                  cup = sdf::Union(cup, sdf::RoundRect(p, c + Vec2{0, -34}, {30, 10}, 4));
                  float handles = sdf::Union(sdf::Outline(sdf::Circle(p, c + Vec2{-30, -22}, 11), 3.5f),
                                             sdf::Outline(sdf::Circle(p, c + Vec2{30, -22}, 11), 3.5f));
                  float stem = sdf::Union(sdf::RoundRect(p, c + Vec2{0, 12}, {7, 12}, 2),
                                          sdf::RoundRect(p, c + Vec2{0, 30}, {22, 8}, 4));
                  // Joining the parts into one distance before filling avoids soft seams where
                  // they meet.
                  return sdf::Union(sdf::Union(cup, handles), stem);
              },
              gold);
    auto star = sdf::StarPolygon(c + Vec2{0, -18}, 12, 5, 5, -kPi / 2);
    FillShape(canvas, [&](Vec2 p) { return sdf::Polygon(p, star); }, Hex(0xFFFFFF, 0.9f));
}

void DrawStar(Canvas& canvas, Vec2 c, float r, Rgba colour) {
    auto star = sdf::StarPolygon(c, r, r * 0.48f, 5, -kPi / 2);
    // Subtracting from the distance grows and rounds the star in proportion to r: for 42 the
    // points reach about 2.5 pixels further out.
    FillShape(canvas, [&](Vec2 p) { return sdf::Polygon(p, star) - r * 0.06f; }, colour);
}

void DrawShield(Canvas& canvas, Vec2 c) {
    std::vector<Vec2> shield{c + Vec2{0, -40}, c + Vec2{32, -28}, c + Vec2{28, 12}, c + Vec2{0, 40},
                             c + Vec2{-28, 12}, c + Vec2{-32, -28}};
    FillShape(canvas, [&](Vec2 p) { return sdf::Polygon(p, shield) - 2; }, kWhite);
    FillShape(canvas,
              [&](Vec2 p) {
                  return sdf::Union(sdf::Segment(p, c + Vec2{-13, 0}, c + Vec2{-3, 11}, 5),
                                    sdf::Segment(p, c + Vec2{-3, 11}, c + Vec2{15, -11}, 5));
              },
              Hex(0x4F5B70));
}

}  // namespace

Canvas MenuButton(MenuIcon icon) {
    Canvas canvas(kMenuIconPixels, kMenuIconPixels);
    // The plate is lifted 3 pixels to make room below it for the lip and shadow.
    const Vec2 o = canvas.Centre() - Vec2{0, 3};
    DrawRaised(canvas, o, {70, 70}, 48, kBadges[int(icon)], 10);
    const Vec2 c = o - Vec2{0, 5};
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a missing icon.
    switch (icon) {
        case MenuIcon::SignIn: DrawCalendar(canvas, c); break;
        case MenuIcon::TurnTable: DrawMiniWheel(canvas, c); break;
        case MenuIcon::WeeklyTasks: DrawClipboard(canvas, c); break;
        case MenuIcon::Option: DrawGear(canvas, c); break;
        case MenuIcon::Skin: DrawPalette(canvas, c); break;
        case MenuIcon::Collect: DrawPhotos(canvas, c); break;
        case MenuIcon::Rank: DrawTrophy(canvas, c); break;
        case MenuIcon::Favorites: DrawStar(canvas, c, 42, Hex(0xFFD54A)); break;
        case MenuIcon::Privacy: DrawShield(canvas, c); break;
    }
    return canvas;
}

Canvas Wheel() {
    Canvas canvas(kWheelPixels, kWheelPixels);
    const Vec2 c = canvas.Centre();
    const float rim = 250, face = 222;
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c + Vec2{0, 6}, rim); }, Solid{{0, 0, 0, 0.3f}}, 10);
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c, rim); },
        LinearGradient{c - Vec2{0, rim}, c + Vec2{0, rim}, Hex(0xFFE27A), Hex(0xD98A12)});
    // Shows as a dark ring 6 pixels wide between the gold rim and the face painted next.
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c, face + 6); }, Solid{Hex(0x9A5A0A)});
    // Sectors 0, 2, 4 and 6 are cream; 1 and 5 are pink, 3 and 7 blue.
    const Rgba sectors[] = {Hex(0xFFF3D6), Hex(0xFF9FB8), Hex(0xFFF3D6), Hex(0x9FD8FF)};
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c, face); },
        [&](Vec2 p) {
            // Sector k is centred 45 k degrees clockwise from the top.
            const int k = int((ClockAngle(p - c) + kPi / 8) / (kPi / 4)) % 8;
            const Rgba base = sectors[k % 4];
            return Mix(base, Shade(base, -0.12f), Clamp01((p - c).Length() / face));
        });
    for (int k = 0; k < 8; ++k) {
        // The half step puts each line on a sector border: 22.5 degrees, 67.5 and so on. It must
        // agree with the pi / 8 offset above.
        const float a = (float(k) + 0.5f) * kPi / 4;
        // The inverse of ClockAngle: a = 0 gives (0, -1), straight up.
        const Vec2 edge{std::sin(a), -std::cos(a)};
        canvas.Fill(
            canvas.Bounds(), [&](Vec2 p) { return sdf::Segment(p, c + edge * 40, c + edge * face, 2.5f); },
            Solid{Hex(0xFFFFFF, 0.9f)});
    }
    // Painted after the dividing lines, which start at radius 40, so that the hub of radius 46
    // hides their inner ends.
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c, 46); },
        RadialGradient{c - Vec2{12, 12}, 60, Hex(0xFFF2B0), Hex(0xE0961A)});
    DrawStar(canvas, c, 26, kWhite);
    return canvas;
}

Canvas WheelPointer() {
    Canvas canvas(96, 128);
    const Vec2 c{48, 44};
    std::vector<Vec2> tip{{22, 56}, {74, 56}, {48, 120}};
    // The triangle's upper edge lies inside the circle, so the union has no notch. The shadow
    // reuses this shape, sampled 4 pixels higher, which moves it 4 pixels down.
    auto shape = [&](Vec2 p) { return sdf::Union(sdf::Circle(p, c, 34), sdf::Polygon(p, tip)); };
    canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return shape(p - Vec2{0, 4}); }, Solid{{0, 0, 0, 0.3f}}, 5);
    canvas.Fill(canvas.Bounds(), shape, LinearGradient{{48, 10}, {48, 120}, Hex(0xFF7A6E), Hex(0xB81E2B)});
    canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c, 14); }, Solid{Hex(0xFFE27A)});
    return canvas;
}

Canvas LightRays() {
    Canvas canvas(kWheelPixels, kWheelPixels);
    const Vec2 c = canvas.Centre();
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c, 255); },
        [&](Vec2 p) {
            const Vec2 d = p - c;
            // Gives twelve rays. The factor must be a whole number, or a seam would appear at the
            // top where the angle jumps from 2 pi to 0.
            const float ray = 0.5f + 0.5f * std::cos(ClockAngle(d) * 12);
            const float fade = 1 - Clamp01(d.Length() / 255);
            // Opacity at the centre runs from 0.35 between rays to 0.85 on them. The squared fade
            // reaches zero at radius 255, so the circle's edge stays invisible.
            return Rgba{1, 0.93f, 0.6f, fade * fade * (0.35f + 0.5f * ray)};
        });
    return canvas;
}

Canvas Lamp() {
    Canvas canvas(48, 48);
    const Vec2 c = canvas.Centre();
    canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c, 20); }, Solid{{0, 0, 0, 0.25f}}, 4);
    // Neutral greys, so that the hue comes from the tint alone.
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c, 16); },
        RadialGradient{c - Vec2{5, 5}, 22, Hex(0xFFFFFF), Hex(0xD8D8D8)});
    return canvas;
}

Canvas Chest(bool open) {
    Canvas canvas(200, 180);
    const Vec2 c{100, 104};
    const RaisedLook wood{Hex(0xE09A4E), Hex(0xB0642A), Hex(0x7A3F16)};
    // The raised lid and the light go first, because the body, whose top is at c.y - 28, must
    // cover their lower parts.
    if (open) {
        canvas.Fill(
            canvas.Bounds(), [&](Vec2 p) { return sdf::RoundRect(p, c + Vec2{0, -52}, {76, 26}, 14); },
            Solid{Hex(0x6B3410)});
        canvas.Fill(
            canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c + Vec2{0, -34}, 40); },
            RadialGradient{c + Vec2{0, -34}, 46, Hex(0xFFF4B0), Hex(0xFFC53A, 0)});
    }
    DrawRaised(canvas, c + Vec2{0, 18}, {80, 46}, 14, wood, 8);
    // The closed lid is painted after the body and overlaps its top by 22 pixels.
    if (!open) DrawRaised(canvas, c + Vec2{0, -36}, {84, 30}, 18, wood, 6);
    canvas.Fill(
        canvas.Bounds(),
        [&](Vec2 p) {
            float bands = sdf::Union(sdf::RoundRect(p, c + Vec2{-52, 10}, {8, 62}, 3),
                                     sdf::RoundRect(p, c + Vec2{52, 10}, {8, 62}, 3));
            // On an open chest the bands are cut at c.y - 28, the top of the body; otherwise they
            // would stick up into the light.
            return open ? sdf::Intersect(bands, (c.y - 28) - p.y) : bands;
        },
        Solid{Hex(0xFFD54A)});
    // The clasp lies across the lid's lower edge, so it follows the lid, body and bands.
    if (!open) {
        canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return sdf::RoundRect(p, c + Vec2{0, -8}, {14, 18}, 5); },
                    Solid{Hex(0xFFD54A)});
        canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c + Vec2{0, -10}, 4.5f); }, Solid{Hex(0x6B3C0A)});
    }
    return canvas;
}

Canvas Glow() {
    Canvas canvas(256, 256);
    const Vec2 c = canvas.Centre();
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, c, 127); },
        [&](Vec2 p) {
            const float t = 1 - Clamp01((p - c).Length() / 127);
            // The squared falloff gives 0.9 at the centre, about 0.23 halfway out and nothing at
            // the edge.
            return Rgba{1, 0.95f, 0.6f, t * t * 0.9f};
        });
    return canvas;
}

Canvas Star() {
    Canvas canvas(64, 64);
    // A five-pointed star reaches 28 pixels up but only about 23 down, so moving it 2 pixels lower
    // balances the margins.
    const Vec2 c = canvas.Centre() + Vec2{0, 2};
    auto star = sdf::StarPolygon(c, 28, 13, 5, -kPi / 2);
    // The same star grown by 2 pixels and painted first, which leaves a brown outline around the
    // graded one.
    canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return sdf::Polygon(p, star) - 2; }, Solid{Hex(0xB36A0F)});
    canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return sdf::Polygon(p, star); },
                LinearGradient{c - Vec2{0, 28}, c + Vec2{0, 24}, Hex(0xFFF08A), Hex(0xFFB31A)});
    return canvas;
}

Canvas Toggle(bool on) {
    Canvas canvas(200, 96);
    const Vec2 c = canvas.Centre();
    DrawRaised(canvas, c, {92, 40}, 40, on ? kRaisedGreen : RaisedLook{Hex(0xD7DBE0), Hex(0xA9B0B9), Hex(0x7A818B)}, 6);
    // The knob's centre moves 50 pixels to either side; with radius 30 it stays 12 pixels short of
    // the plate's end.
    const Vec2 knob = c + Vec2{on ? 50.0f : -50.0f, -3};
    canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, knob + Vec2{0, 3}, 31); }, Solid{{0, 0, 0, 0.2f}}, 4);
    canvas.Fill(
        canvas.Bounds(), [&](Vec2 p) { return sdf::Circle(p, knob, 30); },
        LinearGradient{knob - Vec2{0, 30}, knob + Vec2{0, 30}, Hex(0xFFFFFF), Hex(0xDDE3EA)});
    return canvas;
}

Canvas Frame() {
    Canvas canvas(96, 96);
    const Vec2 c = canvas.Centre();
    // With corners of radius 24 the sides are straight only between 28 and 68 pixels, so the
    // slices that stretch have to stay within that span.
    canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return sdf::Outline(sdf::RoundRect(p, c, {44, 44}, 24), 4); },
                Solid{Hex(0xFFB31A)});
    canvas.Fill(canvas.Bounds(), [&](Vec2 p) { return sdf::Outline(sdf::RoundRect(p, c, {44, 44}, 24), 8); },
                Solid{Hex(0xFFE27A, 0.35f)}, 6);
    return canvas;
}

}  // namespace content::paint
