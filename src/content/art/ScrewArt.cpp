/*
 * Paints the parts of a screw and the ice over it, each on its own square canvas of the same size
 * and with the same centre, so the results line up when stacked. The screw parts shade one base
 * colour lighter or darker, while the ice has fixed colours. Glyph, hub and slot radii derive from
 * the head radius, so the slot patterns keep their place around the glyph when it changes. Groove
 * and Glow take a distance function and paint it in several passes.
 */
#include <cmath>

#include "content/art/Painters.h"
#include "content/art/Shapes.h"

namespace content::paint {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHeadRadius = 40.0f;
// Works out to 0.42 x 40 = 16.8, which makes the hub 20.8 and leaves the straight slots the ring
// from there to 34.4.
constexpr float kGlyphRadius = 0.42f * kHeadRadius;
// The slot pattern keeps clear of the glyph in the middle of the head.
constexpr float kHubRadius = kGlyphRadius + 4.0f;
constexpr float kSlotOuter = 0.86f * kHeadRadius;

float Luminance(Rgba c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Light heads carry a dark glyph, dark heads a white one.
Rgba GlyphInk(const ScrewColour& colour) {
    return Luminance(colour.base) > 0.55f ? Shade(colour.base, -0.62f) : Rgba{1, 1, 1, 0.97f};
}

Rgba GlyphHalo(const ScrewColour& colour) {
    // Must test the same threshold as GlyphInk, or a white glyph could get a white halo.
    return Luminance(colour.base) > 0.55f ? Rgba{1, 1, 1, 0.45f} : WithAlpha(Shade(colour.base, -0.6f), 0.5f);
}

// A groove cut into the head: a light lower lip, the dark groove and a shadow on its upper wall.
template <class Distance>
void Groove(Canvas& canvas, const Distance& distance, Rgba base) {
    Box box = canvas.Bounds();
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // The lip is the groove moved 1.6 pixels down; the dark pass that follows covers all
            // but the strip sticking out below.
            return distance(p - Vec2{0, 1.6f});
        },
        Solid{WithAlpha(Shade(base, 0.55f), 0.85f)});
    canvas.Fill(box, distance, Solid{Shade(base, -0.58f)});
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Intersect(distance(p), -distance(p - Vec2{0, -2.2f}));
        },
        Solid{WithAlpha(Shade(base, -0.85f), 0.7f)});
}

// A bright line with a soft glow around it, for the neon skin.
template <class Distance>
void Glow(Canvas& canvas, const Distance& distance, Rgba colour) {
    Box box = canvas.Bounds();
    // Taking 4 off the distance widens the line by 4 pixels on each side. The halo goes first so
    // that the bright line lies on top of it.
    canvas.Fill(
        box, [&](Vec2 p) { return distance(p) - 4.0f; }, Solid{WithAlpha(colour, 0.45f)}, 9.0f);
    canvas.Fill(box, distance, Solid{Shade(colour, 0.55f)});
}

}  // namespace

Canvas ScrewHead(const ScrewColour& colour) {
    Canvas canvas(kScrewPixels, kScrewPixels);
    Vec2 o = canvas.Centre();
    Rgba base = colour.base;
    Box box = Box::Around(o, kHeadRadius);
    // The lighter disc painted next is 3.5 pixels smaller, and what it leaves uncovered of this
    // one is the dark rim.
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, o, kHeadRadius); }, Solid{Shade(base, -0.42f)});
    // The light sits up and to the left, at (-14, -18) from the centre. The lit disc's farthest
    // point is about 59 pixels from it, so the gradient's radius of 62 spans the whole disc.
    Vec2 light = o + Vec2{-0.35f, -0.45f} * kHeadRadius;
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, o, kHeadRadius - 3.5f); },
        RadialGradient{light, 1.55f * kHeadRadius, Shade(base, 0.38f), Shade(base, -0.22f)});
    // Bright lower rim: light bouncing off the plane under the screw.
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // The circle cut away is 1 pixel smaller and sits 2.5 higher, which leaves a crescent
            // 3.5 pixels thick at the bottom and nothing at the top.
            return sdf::Subtract(sdf::Circle(p, o, kHeadRadius - 3.5f),
                                 sdf::Circle(p, o + Vec2{0, -2.5f}, kHeadRadius - 4.5f));
        },
        Solid{WithAlpha(Shade(base, 0.5f), 0.6f)});
    Vec2 shine = o + Vec2{-0.32f, -0.52f} * kHeadRadius;
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Ellipse(p, shine, 0.42f * kHeadRadius, 0.2f * kHeadRadius); },
        Solid{{1, 1, 1, 0.5f}}, 5.0f);
    float inverse = 1.0f / kGlyphRadius;
    // The distance is worked out in units of the glyph's radius and multiplied back into pixels,
    // so that the 2 taken off for the halo means 2 pixels.
    auto glyph = [&](Vec2 p) { return GlyphDistance(colour.glyph, (p - o) * inverse) * kGlyphRadius; };
    canvas.Fill(
        box, [&](Vec2 p) { return glyph(p) - 2.0f; }, Solid{GlyphHalo(colour)}, 1.5f);
    canvas.Fill(box, glyph, Solid{GlyphInk(colour)});
    return canvas;
}

Canvas ScrewCross(const ScrewColour& colour, int skin) {
    Canvas canvas(kScrewPixels, kScrewPixels);
    Vec2 o = canvas.Centre();
    Rgba base = colour.base;
    auto arms = [&](int count, float phase, float halfWidth) {
        // Copies what it captures, because count, phase and halfWidth are gone once arms returns.
        return [=](Vec2 p) {
            float d = 1e9f;
            for (int i = 0; i < count; ++i) {
                float a = phase + 2.0f * kPi * float(i) / float(count);
                Vec2 dir{std::cos(a), std::sin(a)};
                // Segment adds round caps, so the ends are pulled in by halfWidth to make the tips
                // land on the hub and the outer radius: 4.5 gives a line from 25.3 to 29.9. Keep
                // halfWidth below 6.8, where the line shrinks to a point and Segment would divide
                // by zero.
                d = sdf::Union(d, sdf::Segment(p, o + dir * (kHubRadius + halfWidth),
                                               o + dir * (kSlotOuter - halfWidth), halfWidth));
            }
            return d;
        };
    };
    switch (skin) {
        case 0:  // cross-head
            Groove(canvas, arms(4, 0.0f, 4.5f), base);
            break;
        case 1:  // slotted
            Groove(canvas, arms(2, 0.0f, 4.2f), base);
            break;
        case 2: {  // hex socket
            // The flats lie 29.8 x cos(pi / 6) = 25.8 pixels out, so the outline's inner edge, at
            // 22.6, still clears the hub.
            auto hex = sdf::RegularPolygon(o, kHubRadius + 9.0f, 6, kPi / 6);
            Groove(
                canvas, [&](Vec2 p) { return sdf::Outline(sdf::Polygon(p, hex), 3.2f); }, base);
            break;
        }
        case 3: {  // six-lobed star
            auto star = sdf::StarPolygon(o, kHubRadius + 14.0f, kHubRadius + 5.0f, 6, -kPi / 2);
            // Adding 1.5 shrinks the star before it is outlined, so the line reaches only 1.1
            // pixels past the tips, to 35.9.
            Groove(
                canvas, [&](Vec2 p) { return sdf::Outline(sdf::Polygon(p, star) + 1.5f, 2.6f); }, base);
            break;
        }
        case 4:  // square drive, turned on its corner
            Groove(
                canvas,
                [&](Vec2 p) {
                    return sdf::Outline(
                        sdf::RotatedRoundRect(p, o, {kHubRadius + 6.0f, kHubRadius + 6.0f}, 5.0f, kPi / 4), 3.0f);
                },
                base);
            break;
        // Takes every value other than 0 to 4, negative ones included. The ticks lie on the
        // diagonals and cross the ring.
        default: {  // neon: a glowing ring with four ticks
            auto ticks = arms(4, kPi / 4, 1.6f);
            Glow(
                canvas,
                [&](Vec2 p) { return sdf::Union(sdf::Outline(sdf::Circle(p, o, kHubRadius + 3.0f), 1.8f), ticks(p)); },
                base);
            break;
        }
    }
    return canvas;
}

Canvas ScrewBottom(const ScrewColour& colour) {
    Canvas canvas(kScrewPixels, kScrewPixels);
    Vec2 o = canvas.Centre();
    // The extra 8 pixels make room for what hangs below the head: the side reaches 45 pixels down
    // and the shadow's circle 46.
    Box box = Box::Around(o, kHeadRadius + 8.0f);
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Circle(p, o + Vec2{2.0f, 6.0f}, kHeadRadius);
        },
        Solid{{0, 0, 0, 0.38f}}, 9.0f);
    // The side of the head and the first turn of the thread, seen below the head.
    Vec2 side = o + Vec2{0, 5.0f};
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, side, kHeadRadius); },
        LinearGradient{side + Vec2{0, -kHeadRadius}, side + Vec2{0, kHeadRadius}, Shade(colour.base, -0.35f),
                       Shade(colour.base, -0.6f)});
    for (float offset : {2.0f, 4.0f}) {
        canvas.Fill(
            box,
            [&](Vec2 p) {
                // The rings are centred 2 and 0 pixels above the side's centre, so their lowest
                // points lie 42 and 44 pixels below the canvas centre, just past the head's edge
                // at 40.
                return sdf::Outline(sdf::Circle(p, side + Vec2{0, offset - 4.0f}, kHeadRadius - 1.0f), 0.6f);
            },
            Solid{WithAlpha(Shade(colour.base, -0.8f), 0.55f)});
    }
    return canvas;
}

// Damage adds up as stage falls: 3 or more is whole, 2 has one chip and three cracks, 1 or less
// has three chips and eight cracks.
Canvas Ice(int stage) {
    Canvas canvas(kScrewPixels, kScrewPixels);
    Vec2 o = canvas.Centre();
    // An irregular block of ice that covers the head.
    std::vector<Vec2> block{{0, -44}, {31, -34}, {45, -4}, {37, 29}, {6, 45}, {-29, 37}, {-45, 8}, {-36, -30}};
    for (Vec2& v : block) v = o + v;
    // Chips knocked out of the edge as the ice breaks.
    std::vector<std::pair<Vec2, float>> chips;
    if (stage <= 2) chips.push_back({o + Vec2{40, 22}, 11.0f});
    if (stage <= 1) {
        chips.push_back({o + Vec2{-30, -34}, 13.0f});
        chips.push_back({o + Vec2{-8, 47}, 10.0f});
    }
    // The edge line, the facets and the cracks are all limited by this shape, so none of them runs
    // across a chip.
    auto shape = [&](Vec2 p) {
        float d = sdf::Polygon(p, block) + 1.0f;
        for (const auto& [centre, radius] : chips) d = sdf::Subtract(d, sdf::Circle(p, centre, radius));
        return d;
    };
    float alpha = stage >= 3 ? 0.76f : (stage == 2 ? 0.7f : 0.62f);
    Box box = canvas.Bounds();
    canvas.Fill(box, shape,
                LinearGradient{o + Vec2{-30, -40}, o + Vec2{30, 40}, Hex(0xEAFBFF, alpha), Hex(0x8FD3F0, alpha)});
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Outline(shape(p) + 1.5f, 1.4f); }, Solid{{1, 1, 1, 0.9f}});
    // Facets: faint planes meeting near the top-left.
    Vec2 apex = o + Vec2{-8, -10};
    for (size_t i = 0; i < block.size(); i += 2) {
        canvas.Fill(
            box, [&](Vec2 p) { return sdf::Intersect(sdf::Segment(p, apex, block[i], 0.8f), shape(p) + 2.0f); },
            Solid{{1, 1, 1, 0.35f}});
    }
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Segment(p, o + Vec2{-26, -14}, o + Vec2{-12, -30}, 4.0f);
        },
        Solid{{1, 1, 1, 0.7f}}, 3.0f);
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Circle(p, o + Vec2{20, -22}, 3.0f);
        },
        Solid{{1, 1, 1, 0.75f}}, 2.0f);
    // Cracks: each a polyline from an impact point.
    std::vector<std::vector<Vec2>> cracks;
    if (stage <= 2) {
        cracks.push_back({{6, 4}, {18, 10}, {26, 24}, {36, 27}});
        cracks.push_back({{6, 4}, {2, 18}, {-6, 30}, {-8, 42}});
        cracks.push_back({{6, 4}, {20, -8}, {34, -16}});
    }
    if (stage <= 1) {
        cracks.push_back({{-4, -2}, {-18, -8}, {-30, -4}, {-42, 4}});
        cracks.push_back({{-4, -2}, {-10, -20}, {-22, -34}});
        cracks.push_back({{-4, -2}, {-16, 14}, {-24, 30}});
        // This crack and the next start at points of earlier ones, (18, 10) and (2, 18), so they
        // read as branches; move such a point in both places.
        cracks.push_back({{18, 10}, {30, 4}, {42, 2}});
        cracks.push_back({{2, 18}, {14, 34}});
    }
    for (const auto& crack : cracks) {
        auto line = [&](Vec2 p, Vec2 shift, float width) {
            float d = 1e9f;
            for (size_t i = 1; i < crack.size(); ++i) {
                // Crack points are still offsets from the centre, unlike the block's corners,
                // which were moved above.
                d = sdf::Union(d, sdf::Segment(p, o + crack[i - 1] + shift, o + crack[i] + shift, width));
            }
            return sdf::Intersect(d, shape(p));
        };
        canvas.Fill(
            box,
            [&](Vec2 p) {
                return line(p, {1.0f, 1.2f}, 1.1f);
            },
            Solid{Hex(0x3D8DB8, 0.75f)});
        canvas.Fill(
            box,
            [&](Vec2 p) {
                return line(p, {0, 0}, 0.9f);
            },
            Solid{{1, 1, 1, 0.95f}});
    }
    return canvas;
}

}  // namespace content::paint
