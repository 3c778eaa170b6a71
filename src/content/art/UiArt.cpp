/*
 * Paints the parts of the user interface, each into a fresh canvas of fixed size that is returned
 * to the caller. Shapes are signed distance functions, negative inside, and are filled from back
 * to front, so the order of the Fill calls decides what covers what. DrawRaised supplies the
 * common raised body, directly or through DrawBadgeCircle, and the symbols are painted on top of
 * it. The y axis points down: subtracting from y moves a shape up.
 */
#include <cmath>

#include "content/art/Painters.h"
#include "content/art/Shapes.h"

namespace content::paint {

// `half` measures the whole body, lip included. The face gives up `lip` of the height and moves up
// by half of it, so both top edges meet and the lip shows below. With half height 50 and lip 10
// the body spans -50 to 50 around the centre and the face -50 to 40.
void DrawRaised(Canvas& canvas, Vec2 centre, Vec2 half, float corner, const RaisedLook& look, float lip) {
    Box box = canvas.Bounds();
    auto body = [&](Vec2 p) { return sdf::RoundRect(p, centre, half, corner); };
    Vec2 faceCentre = centre - Vec2{0, lip * 0.5f};
    Vec2 faceHalf = half - Vec2{0, lip * 0.5f};
    auto face = [&](Vec2 p) { return sdf::RoundRect(p, faceCentre, faceHalf, corner); };
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // Moving the sample point up by 3 moves the shadow down by 3.
            return body(p - Vec2{0, 3});
        },
        Solid{{0, 0, 0, 0.25f}}, 5.0f);
    canvas.Fill(box, body, Solid{look.lip});
    canvas.Fill(
        box, face,
        LinearGradient{faceCentre - Vec2{0, faceHalf.y}, faceCentre + Vec2{0, faceHalf.y}, look.top, look.bottom});
    // The gloss reaches from 0.83 to 0.07 of the face's half height above its centre, so it stays
    // in the upper half. Its corner radius equals its half height, which rounds the ends fully.
    Vec2 glossCentre = faceCentre - Vec2{0, faceHalf.y * 0.45f};
    Vec2 glossHalf{faceHalf.x - corner * 0.45f, faceHalf.y * 0.38f};
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::RoundRect(p, glossCentre, glossHalf, glossHalf.y); }, Solid{{1, 1, 1, 0.28f}},
        2.0f);
}

namespace {

void DrawBadgeCircle(Canvas& canvas, Vec2 c, float r, const RaisedLook& look) {
    DrawRaised(canvas, c, {r, r}, r, look, r * 0.14f);
}


}  // namespace

Canvas Button(ButtonStyle style) {
    Canvas canvas(144, 112);
    // The look used unless one of the two styles below replaces it.
    RaisedLook look{Hex(0xFFD54A), Hex(0xFF961F), Hex(0xCC5F14)};
    if (style == ButtonStyle::Secondary) look = {Hex(0x7FD8FF), Hex(0x2F8CF0), Hex(0x1E58B3)};
    if (style == ButtonStyle::Disabled) look = {Hex(0xD7DBE0), Hex(0xA9B0B9), Hex(0x7A818B)};
    // Sitting 2 above the middle leaves more room below for the dropped shadow.
    DrawRaised(canvas, canvas.Centre() - Vec2{0, 2}, {66, 50}, 44, look, 10);
    return canvas;
}

Canvas Window() {
    Canvas canvas(192, 192);
    Vec2 o = canvas.Centre();
    Box box = canvas.Bounds();
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::RoundRect(p, o + Vec2{0, 5}, {86, 84}, 52);
        },
        Solid{{0.1f, 0.05f, 0.0f, 0.3f}}, 9.0f);
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::RoundRect(p, o, {86, 86}, 52);
        },
        Solid{Hex(0xE8CFA8)});
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // The white face is 3 shorter in half height and 3 higher than the tan shape: the tops
            // meet at -86, while the bottoms lie at 80 and 86, leaving a tan strip of 6 as the
            // lower edge.
            return sdf::RoundRect(p, o - Vec2{0, 3}, {86, 83}, 52);
        },
        Solid{Hex(0xFFFFFF)});
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::RoundRect(p, o, {72, 72}, 40);
        },
        LinearGradient{o - Vec2{0, 72}, o + Vec2{0, 72}, Hex(0xFFF8EA), Hex(0xFFEBCF)});
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Outline(sdf::RoundRect(p, o, {72, 72}, 40), 1.0f);
        },
        Solid{Hex(0xE2C59B, 0.8f)});
    return canvas;
}

Canvas Panel() {
    Canvas canvas(96, 96);
    Vec2 o = canvas.Centre();
    Box box = canvas.Bounds();
    auto inset = [&](Vec2 p) { return sdf::RoundRect(p, o, {44, 44}, 22); };
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // Painted first and 1.5 lower, so that a thin light line remains below the inset that
            // covers it.
            return sdf::RoundRect(p, o + Vec2{0, 1.5f}, {44, 44}, 22);
        },
        Solid{{1, 1, 1, 0.9f}});
    canvas.Fill(box, inset, Solid{Hex(0xF1DFC2)});
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // The inset minus itself moved 4 down leaves a crescent along the top edge, a shadow
            // that makes the panel look sunken.
            return sdf::Subtract(inset(p), inset(p - Vec2{0, 4}));
        },
        Solid{Hex(0xB98F5A, 0.35f)}, 2.0f);
    return canvas;
}

Canvas ItemButton(ItemIcon icon, bool grey) {
    Canvas canvas(180, 180);
    Vec2 o = canvas.Centre();
    DrawRaised(canvas, o - Vec2{0, 2}, {82, 82}, 38, {Hex(0xFFFFFF), Hex(0xDCEBFF), Hex(0x8FA9D6)}, 10);
    // 7 above the middle is the face's centre: 2 from the body's offset and 5 from half the lip.
    DrawItemIcon(canvas, icon, o - Vec2{0, 7}, 128);
    // Comes last so that the button and its icon lose their colour together.
    if (grey) canvas.Desaturate(0.9f);
    return canvas;
}

Canvas CloseButton() {
    Canvas canvas(96, 96);
    Vec2 o = canvas.Centre() - Vec2{0, 2};
    DrawBadgeCircle(canvas, o, 40, kRaisedRed);
    // The badge's lip is 0.14 * 40 = 5.6, so its face sits 2.8 higher; the cross follows by 3.
    Vec2 c = o - Vec2{0, 3};
    canvas.Fill(
        canvas.Bounds(),
        [&](Vec2 p) {
            return sdf::Union(sdf::Segment(p, c + Vec2{-14, -14}, c + Vec2{14, 14}, 6),
                              sdf::Segment(p, c + Vec2{-14, 14}, c + Vec2{14, -14}, 6));
        },
        Solid{{1, 1, 1, 1}});
    return canvas;
}

Canvas TipMark() {
    Canvas canvas(48, 48);
    Vec2 o = canvas.Centre() - Vec2{0, 1};
    DrawBadgeCircle(canvas, o, 20, kRaisedRed);
    Vec2 c = o - Vec2{0, 1.5f};
    canvas.Fill(
        canvas.Bounds(),
        [&](Vec2 p) {
            return sdf::Union(sdf::Segment(p, c + Vec2{0, -10}, c + Vec2{0, 2}, 3.2f),
                              sdf::Circle(p, c + Vec2{0, 9}, 3.2f));
        },
        Solid{{1, 1, 1, 1}});
    return canvas;
}

Canvas VideoMark() {
    Canvas canvas(72, 72);
    Vec2 o = canvas.Centre();
    DrawRaised(canvas, o, {32, 26}, 12, kRaisedGreen, 5);
    Vec2 c = o - Vec2{2, 3};
    // The lens begins at x 6, inside the camera body that ends at 7, so the two join without a
    // gap. Taking 1 off the polygon's distance below grows and rounds it.
    std::vector<Vec2> lens{c + Vec2{6, -2}, c + Vec2{18, -9}, c + Vec2{18, 9}, c + Vec2{6, 2}};
    canvas.Fill(
        canvas.Bounds(),
        [&](Vec2 p) {
            return sdf::Union(sdf::RoundRect(p, c + Vec2{-6, 0}, {13, 10}, 4), sdf::Polygon(p, lens) - 1.0f);
        },
        Solid{{1, 1, 1, 1}});
    return canvas;
}

Canvas Lock() {
    Canvas canvas(96, 96);
    Vec2 o = canvas.Centre();
    Box box = canvas.Bounds();
    Vec2 shackle = o + Vec2{0, -12};
    canvas.Fill(
        box,
        [&](Vec2 p) {
            // The second operand is negative above o.y + 4 and cuts the ring open there. The
            // lock's body, painted next, starts at o.y - 10 and hides the cut ends.
            return sdf::Intersect(sdf::Outline(sdf::RoundRect(p, shackle, {19, 24}, 19), 5.5f), p.y - (o.y + 4));
        },
        LinearGradient{shackle + Vec2{-20, 0}, shackle + Vec2{20, 0}, Hex(0xE9EDF2), Hex(0x8C96A3)});
    DrawRaised(canvas, o + Vec2{0, 14}, {32, 24}, 9, {Hex(0xFFD95A), Hex(0xF0A21C), Hex(0xB36A0F)}, 6);
    Vec2 key = o + Vec2{0, 10};
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::Union(sdf::Circle(p, key, 6), sdf::Segment(p, key, key + Vec2{0, 11}, 3));
        },
        Solid{Hex(0x6B3C0A)});
    return canvas;
}

Canvas Check() {
    Canvas canvas(64, 64);
    Vec2 o = canvas.Centre() - Vec2{0, 1};
    DrawBadgeCircle(canvas, o, 27, kRaisedGreen);
    Vec2 c = o - Vec2{0, 2};
    canvas.Fill(
        canvas.Bounds(),
        [&](Vec2 p) {
            // Both strokes share the point (-3, 8), which closes the corner of the tick.
            return sdf::Union(sdf::Segment(p, c + Vec2{-11, 0}, c + Vec2{-3, 8}, 4),
                              sdf::Segment(p, c + Vec2{-3, 8}, c + Vec2{12, -9}, 4));
        },
        Solid{{1, 1, 1, 1}});
    return canvas;
}

}  // namespace content::paint
