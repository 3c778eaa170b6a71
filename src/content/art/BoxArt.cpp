/*
 * Paints the boxes in the look of a skin: the open tray with its three sockets and badge, the
 * badge alone, and the lid at its stages of closing. The skin number picks a row of kSkins, whose
 * material then decides colours and extra layers in the drawing helpers. Tray and lid take their
 * geometry from the same BoxFrame, which is what makes a lid line up with the tray it covers. The
 * helpers paint straight onto the canvas they are given, so the order in which they are called is
 * the order of depth.
 */
#include <cmath>

#include "content/art/ArtMetrics.h"
#include "content/art/Painters.h"
#include "content/art/Shapes.h"

namespace content::paint {

namespace {

// Plastic, Wood and Candy differ in FacePaint and corner radius alone; Metal, Glass and Neon also
// have branches in the drawing functions below.
enum class Material { Plastic, Wood, Metal, Candy, Glass, Neon };

struct SkinLook {
    Material material;
    float corner;  // corner radius of the tray, pixels
};

// Indexed by skin number, so the order matters. If kSkinCount grows without a new row here, the
// code still compiles and the extra skin becomes Plastic with square corners.
constexpr SkinLook kSkins[kSkinCount] = {
    {Material::Plastic, 30.0f}, {Material::Wood, 10.0f},  {Material::Metal, 18.0f},
    {Material::Candy, 46.0f},   {Material::Glass, 26.0f}, {Material::Neon, 22.0f},
};

// In pixels. Sockets stand 84 apart, so 84 - 2 * 38 = 8 pixels of face remain between neighbours,
// and a screw head of radius 40 covers its socket.
constexpr float kSocketRadius = 38.0f;
constexpr float kLipDepth = 9.0f;  // the darker front wall under the tray's top face

// Uses floor rather than truncation, so negative input also lands in the range from 0 up to 1:
// -0.25 gives 0.75.
float Fract(float v) { return v - std::floor(v); }

// A smooth wave with the period and range of sin(2 pi v), cheap enough for per-pixel textures.
float Wave(float v) {
    // Two parabolas stand in for the sine. For v = 0.25, t is -0.5 and the result is 4 * 0.5 * 0.5
    // = 1, the same as the sine's peak.
    float t = Fract(v) * 2.0f - 1.0f;  // -1 … 1 over one period
    return -4.0f * t * (1.0f - std::fabs(t));
}

// Cheap repeatable noise in [0, 1) from two integers.
float Hash(int x, int y) {
    // Unsigned arithmetic wraps on overflow by definition, so the products need no guard and the
    // same inputs give the same value.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

// Geometry in canvas pixels, y downward. The later members are computed from `centre` and `half`,
// and members are initialised in order of declaration, so those two must stay first.
struct BoxFrame {
    Vec2 centre{kBoxWidth * 0.5f, kBoxHeight * 0.5f};
    Vec2 half{kBoxWidth * 0.5f - 5.0f, kBoxHeight * 0.5f - 6.0f};
    // The top face sits above the front wall.
    Vec2 faceCentre{centre.x, centre.y - kLipDepth * 0.5f};
    // The face is half a lip shorter in half-height and its centre half a lip higher, so both top
    // edges coincide and the face ends 9 pixels above the body's bottom.
    Vec2 faceHalf{half.x, half.y - kLipDepth * 0.5f};
    // Converts world units back to pixels and flips y: an offset of 18 pixels up becomes centre.y
    // - 18. `i` must be 0 to 2.
    Vec2 Socket(int i) const {
        return {centre.x + kBoxSlotOffsets[size_t(i)].x * kBoardPixelsPerUnit,
                centre.y - kBoxSlotOffsets[size_t(i)].y * kBoardPixelsPerUnit};
    }
    Vec2 Badge() const { return {centre.x, centre.y + 46.0f}; }
};

// The colour of the tray's top face at a pixel, by material. The colours that
// do not vary over the face are worked out once.
class FacePaint {
public:
    FacePaint(Material faceMaterial, Rgba base, const BoxFrame& f)
        : material(faceMaterial), top(f.faceCentre.y - f.faceHalf.y), inverseHeight(0.5f / f.faceHalf.y) {
        // `line` is set for Wood alone, the one material that reads it.
        switch (material) {
            case Material::Plastic:
                light = Shade(base, 0.28f), dark = Shade(base, -0.06f);
                break;
            case Material::Wood: {
                Rgba wood = Mix(base, Hex(0x9A6532), 0.38f);
                light = Shade(wood, 0.12f), dark = Shade(wood, -0.12f), line = Shade(wood, -0.45f);
                break;
            }
            case Material::Metal: {
                Rgba steel = Mix(base, Hex(0xC3CAD3), 0.42f);
                light = Shade(steel, 0.35f), dark = Shade(steel, -0.1f);
                break;
            }
            case Material::Candy:
                light = Shade(base, 0.72f), dark = Shade(base, 0.08f);
                break;
            case Material::Glass:
                light = WithAlpha(Shade(base, 0.45f), 0.55f), dark = WithAlpha(base, 0.42f);
                break;
            // The box's colour is not used here; a Neon box shows it through its glowing lines and
            // its badge instead.
            case Material::Neon:
                light = Hex(0x262A52), dark = Hex(0x15172E);
                break;
        }
    }

    Rgba operator()(Vec2 p) const {
        float v = (p.y - top) * inverseHeight;  // 0 at the top of the face, 1 at its bottom
        switch (material) {
            case Material::Wood: {
                // The factors below are radians per pixel, and kTurns converts them to the whole
                // turns Wave expects. The grain repeats about every 6.28 / 0.85 = 7.4 pixels
                // downward, and the inner wave bends it by up to 2.4 radians, close to 3 pixels.
                constexpr float kTurns = 1.0f / 6.2831853f;
                float grain =
                    0.5f + 0.5f * Wave(kTurns * (p.y * 0.85f + 2.4f * Wave(kTurns * (p.x * 0.031f + p.y * 0.07f))));
                float plank = Fract(p.x / 68.0f);
                // Planks are 68 pixels wide. One pixel to either side of a multiple of 68 gives a
                // distance of 1, below 1.5, so the seam is drawn about 3 pixels wide.
                float seam = std::min(plank, 1.0f - plank) * 68.0f;  // pixels to the nearest seam
                return seam < 1.5f ? line : Mix(light, dark, grain * 0.6f + v * 0.4f);
            }
            case Material::Metal: {
                // A bell curve that peaks at 0.3 of the face's height; at v = 0.55 the exponent is
                // -1 and the sheen has dropped to 0.37.
                float sheen = std::exp(-std::pow((v - 0.3f) * 4.0f, 2.0f));
                // One noise value per row and per 23 pixels of width gives short horizontal
                // streaks, up to 0.04 lighter or darker.
                float brush = (Hash(int(p.y), int(p.x / 23.0f)) - 0.5f) * 0.08f;
                return Shade(Mix(dark, light, sheen), brush);
            }
            case Material::Candy: {
                float s = Fract((p.x + p.y) / 34.0f);
                // Rises over the first twentieth of the period and falls just after its middle. It
                // is 0 at both ends of the period, so the pattern repeats without a jump.
                float stripe = SmoothStep(0.0f, 0.05f, s) - SmoothStep(0.5f, 0.55f, s);
                Rgba c = Mix(light, dark, stripe);
                return Mix(c, Shade(c, -0.12f), v);
            }
            default:
                // Clamped because BoxCover samples 6 pixels higher and over the front wall as
                // well, which takes v slightly outside 0 to 1.
                return Mix(light, dark, Clamp01(v));
        }
    }

private:
    Material material;
    float top, inverseHeight;
    Rgba light, dark, line;
};

float FaceDistance(const BoxFrame& f, float corner, Vec2 p) {
    return sdf::RoundRect(p, f.faceCentre, f.faceHalf, corner);
}

float BodyDistance(const BoxFrame& f, float corner, Vec2 p) { return sdf::RoundRect(p, f.centre, f.half, corner); }

// The shadow shows only around the opaque body, so its inner part is left out.
void DrawShadow(Canvas& canvas, const BoxFrame& f, float corner) {
    canvas.Fill(
        canvas.Bounds(),
        [&](Vec2 p) {
            // Adding 4 shrinks the cut-out, so the shadow continues 4 pixels under the body and
            // leaves no pale gap at its soft edge.
            return sdf::Subtract(BodyDistance(f, corner, p - Vec2{0, 3.0f}), BodyDistance(f, corner, p) + 4.0f);
        },
        Solid{{0, 0, 0, 0.32f}}, 7.0f);
}

// Paints wall, face and upper highlight for every skin, then the layers special to Glass, Neon or
// Metal on top.
void DrawTray(Canvas& canvas, const SkinLook& skin, Rgba base, const BoxFrame& f) {
    Box box = canvas.Bounds();
    bool neon = skin.material == Material::Neon;
    bool glass = skin.material == Material::Glass;
    Rgba wall = neon ? Hex(0x101226) : Shade(base, -0.38f);
    if (glass) wall = WithAlpha(Shade(base, -0.2f), 0.7f);
    // The front wall: the band of the body below the top face.
    canvas.Fill(
        box,
        [&](Vec2 p) { return sdf::Subtract(BodyDistance(f, skin.corner, p), FaceDistance(f, skin.corner, p) + 2.0f); },
        Solid{wall});
    // The wall was filled 2 pixels in under the face's edge, so the two overlap here and no seam
    // shows between them.
    canvas.Fill(
        box, [&](Vec2 p) { return FaceDistance(f, skin.corner, p); }, FacePaint(skin.material, base, f));
    // Light catching the upper edge of the face.
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // The face minus itself moved 3 pixels down leaves a thin strip along the top.
            return sdf::Subtract(FaceDistance(f, skin.corner, p), FaceDistance(f, skin.corner, p - Vec2{0, 3.0f}));
        },
        Solid{{1, 1, 1, glass ? 0.7f : 0.35f}});
    if (glass) {
        canvas.Fill(
            box, [&](Vec2 p) { return sdf::Outline(BodyDistance(f, skin.corner, p) + 1.5f, 1.5f); },
            Solid{WithAlpha(Shade(base, 0.6f), 0.95f)});
        canvas.Fill(
            box,
            [&](Vec2 p) {
                // A slanted streak of reflected light, kept 3 pixels inside the face by the
                // intersection.
                return sdf::Intersect(sdf::RotatedRoundRect(p, f.centre + Vec2{-70, 0}, {9, 90}, 9, 0.5f),
                                      FaceDistance(f, skin.corner, p) + 3.0f);
            },
            Solid{{1, 1, 1, 0.28f}});
    }
    if (neon) {
        Rgba glow = Shade(base, 0.2f);
        // The wide, faint band goes first and the thin, bright line over it; both are centred 3
        // pixels inside the body's edge, so they read as one glowing tube.
        canvas.Fill(
            box, [&](Vec2 p) { return sdf::Outline(BodyDistance(f, skin.corner, p) + 3.0f, 4.0f); },
            Solid{WithAlpha(glow, 0.5f)}, 8.0f);
        canvas.Fill(
            box, [&](Vec2 p) { return sdf::Outline(BodyDistance(f, skin.corner, p) + 3.0f, 1.6f); },
            Solid{Shade(base, 0.55f)});
    }
    if (skin.material == Material::Metal) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                // The signs pick the four corners, 12 pixels in from the sides of the face and 11
                // from its top and bottom.
                Vec2 rivet = f.faceCentre + Vec2{sx * (f.faceHalf.x - 12.0f), sy * (f.faceHalf.y - 11.0f)};
                canvas.Fill(
                    Box::Around(rivet, 6), [&](Vec2 p) { return sdf::Circle(p, rivet, 4.5f); },
                    RadialGradient{rivet + Vec2{-1.5f, -1.5f}, 6.0f, Hex(0xF4F6F8), Hex(0x6E7782)});
            }
        }
    }
}

void DrawSocket(Canvas& canvas, const SkinLook& skin, Rgba base, Vec2 c) {
    // The margin of 4 leaves room for the highlight, which lies 1.8 pixels lower than the socket.
    Box box = Box::Around(c, kSocketRadius + 4.0f);
    bool neon = skin.material == Material::Neon;
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // Covered by the socket itself except for a sliver below. For Neon its alpha is 0, so
            // the pass changes nothing.
            return sdf::Circle(p, c + Vec2{0, 1.8f}, kSocketRadius);
        },
        Solid{{1, 1, 1, neon ? 0.0f : 0.45f}});
    Rgba deep = neon ? Hex(0x07081A) : Shade(base, -0.62f);
    Rgba floor = neon ? Hex(0x1C1F3D) : Shade(base, -0.3f);
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Circle(p, c, kSocketRadius); },
        LinearGradient{c + Vec2{0, -kSocketRadius}, c + Vec2{0, kSocketRadius}, deep, floor});
    // Shadow of the socket's upper wall.
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Subtract(sdf::Circle(p, c, kSocketRadius), sdf::Circle(p, c + Vec2{0, 5}, kSocketRadius));
        },
        Solid{{0, 0, 0, 0.3f}}, 2.0f);
    if (neon) {
        canvas.Fill(
            box, [&](Vec2 p) { return sdf::Outline(sdf::Circle(p, c, kSocketRadius - 1.0f), 1.2f); },
            Solid{WithAlpha(Shade(base, 0.4f), 0.9f)});
    }
}

// Draws a pill with the colour's glyph on it, sized from `radius`: for 10 the pill is 38 wide and
// 22.4 high. The corner radius equals the half-height, which makes the ends half circles.
void DrawBadge(Canvas& canvas, const SkinLook& skin, const ScrewColour& colour, Vec2 c, float radius) {
    bool neon = skin.material == Material::Neon;
    Box box = Box::Around(c, radius * 2.2f, radius * 1.4f);
    Vec2 half{radius * 1.9f, radius * 1.12f};
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::RoundRect(p, c + Vec2{0, 1.5f}, half, half.y);
        },
        Solid{{0, 0, 0, neon ? 0.0f : 0.22f}}, 2.0f);
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::RoundRect(p, c, half, half.y); },
        Solid{neon ? Hex(0x0B0C1C) : Hex(0xFFFDF7, 0.96f)});
    Rgba ink = neon ? Shade(colour.base, 0.45f) : Shade(colour.base, -0.22f);
    if (neon) {
        float inverse = 1.0f / radius;
        // The glyph is measured in units of its radius, so the point is divided by `radius` and
        // the distance multiplied by it again, since Fill needs pixels.
        canvas.Fill(
            box, [&](Vec2 p) { return GlyphDistance(colour.glyph, (p - c) * inverse) * radius - 2.0f; },
            Solid{WithAlpha(colour.base, 0.55f)}, 6.0f);
    }
    DrawGlyph(canvas, colour.glyph, c, radius, ink);
}

}  // namespace

Canvas BoxBody(const ScrewColour& colour, int skin) {
    // `skin` is not checked here or in the two functions below; it must be 0 to kSkinCount - 1.
    const SkinLook& look = kSkins[skin];
    Canvas canvas(kBoxWidth, kBoxHeight);
    BoxFrame frame;
    DrawShadow(canvas, frame, look.corner);
    DrawTray(canvas, look, colour.base, frame);
    // Sockets are cut into the finished face, so they must follow DrawTray.
    for (int i = 0; i < 3; ++i) DrawSocket(canvas, look, colour.base, frame.Socket(i));
    DrawBadge(canvas, look, colour, frame.Badge(), kBoxBadgeGlyphRadius);
    return canvas;
}

Canvas BoxBadge(const ScrewColour& colour, int skin) {
    Canvas canvas(kBoxBadgeWidth, kBoxBadgeHeight);
    // The same glyph radius as in BoxBody, so this badge matches the size of the one on the tray.
    DrawBadge(canvas, kSkins[skin], colour, {kBoxBadgeWidth * 0.5f, kBoxBadgeHeight * 0.5f}, kBoxBadgeGlyphRadius);
    return canvas;
}

Canvas BoxCover(const ScrewColour& colour, int skin, int stage) {
    const SkinLook& look = kSkins[skin];
    Canvas canvas(kBoxWidth, kBoxHeight);
    BoxFrame frame;
    Box box = canvas.Bounds();
    float top = frame.centre.y - frame.half.y;
    float fullHeight = 2.0f * frame.half.y;
    // The lid slides down from the back of the tray; stage 3 covers it all.
    float edge = stage >= 3 ? top + fullHeight + 1.0f : top + fullHeight * (stage == 1 ? 0.36f : 0.7f);
    // Keeps the part of the body above `edge`. At stage 3 the edge lies 1 pixel below the body, so
    // the body's own outline shapes the bottom. For 100 pixels of height, stage 1 covers 36 and
    // stage 2 covers 70.
    auto lid = [&](Vec2 p) { return sdf::Intersect(BodyDistance(frame, look.corner, p), p.y - edge); };
    if (stage < 3) {
        // Shadow the lid's front edge casts on the tray (the band above the edge is hidden by the lid).
        canvas.Fill(
            box,
            [&](Vec2 p) {
                return sdf::Intersect(BodyDistance(frame, look.corner, p),
                                      sdf::Intersect(p.y - (edge + 7.0f), (edge - 12.0f) - p.y));
            },
            Solid{{0, 0, 0, 0.3f}}, 6.0f);
    } else {
        // The closed lid brings its own outer shadow; the earlier stages paint just the one at the
        // front edge.
        DrawShadow(canvas, frame, look.corner);
    }
    Rgba base = colour.base;
    FacePaint face(look.material, base, frame);
    canvas.Fill(box, lid, [&](Vec2 p) {
        // Sampling 6 pixels higher moves the material's pattern down by 6 on the lid, so it does
        // not coincide with the tray's.
        Rgba c = face(Vec2{p.x, p.y - 6.0f});
        return look.material == Material::Glass ? WithAlpha(Shade(c, 0.1f), 0.9f) : Shade(c, 0.08f);
    });
    // The lid's thick front edge.
    Rgba lip = look.material == Material::Neon ? Shade(base, 0.3f) : Shade(base, -0.3f);
    // Covers the last 9 pixels above `edge`, over the face colour just painted, so it has to come
    // after that fill.
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Intersect(lid(p), (edge - kLipDepth) - p.y); }, Solid{lip});
    // A thin light line where the lid's top meets its front edge.
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Intersect(lid(p), sdf::Outline(p.y - (edge - kLipDepth), 0.8f)); },
        Solid{{1, 1, 1, 0.4f}});
    if (look.material == Material::Neon) {
        canvas.Fill(
            box, [&](Vec2 p) { return sdf::Outline(lid(p) + 3.0f, 1.6f); }, Solid{Shade(base, 0.55f)});
    }
    // The emblem appears on the closed lid alone, 4 pixels above the centre to allow for the front
    // edge below.
    if (stage >= 3) {
        Vec2 emblem = frame.centre + Vec2{0, -4.0f};
        canvas.Fill(
            Box::Around(emblem, 40),
            [&](Vec2 p) {
                return sdf::Circle(p, emblem + Vec2{0, 2}, 33.0f);
            },
            Solid{{0, 0, 0, 0.2f}}, 3.0f);
        canvas.Fill(
            Box::Around(emblem, 40), [&](Vec2 p) { return sdf::Circle(p, emblem, 33.0f); },
            Solid{look.material == Material::Neon ? Hex(0x0B0C1C) : Hex(0xFFFDF7, 0.97f)});
        Rgba ink = look.material == Material::Neon ? Shade(base, 0.45f) : base;
        DrawGlyph(canvas, colour.glyph, emblem, 22.0f, ink);
    }
    return canvas;
}

}  // namespace content::paint
