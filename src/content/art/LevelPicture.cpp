/*
 * Paints a small square picture of a level: a card, then the planes with their holes, laid over
 * each other from the last group to the first. One pass over the plane outlines finds a single
 * scale and centre, and the resulting Fit maps outlines and holes alike, so they stay aligned. A
 * repeatable set of planes can also be generated from a level number and drawn through the same
 * path.
 */
#include "content/art/LevelPicture.h"

#include <array>
#include <cmath>
#include <random>

#include "content/art/Shapes.h"
#include "content/level/LevelLayout.h"

namespace content::paint {

namespace {

// The layer colours of the board, so that a picture looks like its level.
constexpr std::array<Rgba, 7> kLayerColours{
    Hex(0xAADDCF), Hex(0xF8C8A9), Hex(0xE7DCAF), Hex(0xBCE9C1), Hex(0xADC9FF), Hex(0xC5B8E9), Hex(0xF1BEDB),
};

// Leaves 256 - 60 = 196 pixels for the planes, 14 inside the card's inner face, which ends 16
// pixels from the edge.
constexpr float kMargin = 30.0f;
constexpr float kHoleRadius = 0.14f;  // world units

// Maps board positions (y up) into the picture (y down), fitting the planes' extent.
struct Fit {
    Vec2 worldCentre;
    float scale = 1;
    Vec2 pictureCentre;
    Vec2 operator()(Vec2 world) const {
        Vec2 d = world - worldCentre;
        return pictureCentre + Vec2{d.x, -d.y} * scale;
    }
};

Fit FitLevel(const LevelData& level, Vec2 pictureCentre) {
    // The bounds start inverted, so the first vertex replaces both ends; with no vertex, minX
    // stays above maxX and the check below catches it.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const GroupDef& group : level.groups) {
        for (const PlaneDef& plane : group.planes) {
            for (Vec2 v : WorldOutline(plane)) {
                minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            }
        }
    }
    if (minX > maxX) return {{0, 0}, 1, pictureCentre};
    float available = float(kLevelPicturePixels) - 2 * kMargin;
    // The longer side sets one scale for both axes, so shapes keep their proportions: 8 by 10
    // units gives 196 / 10 = 19.6 pixels per unit. The floor of 1 rules out a division by zero.
    float extent = std::max({maxX - minX, maxY - minY, 1.0f});
    return {{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}, available / extent, pictureCentre};
}

void DrawCard(Canvas& canvas) {
    Vec2 o = canvas.Centre();
    Box box = canvas.Bounds();
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::RoundRect(p, o + Vec2{0, 3}, {122, 122}, 34);
        },
        Solid{{0, 0, 0, 0.2f}}, 6);
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::RoundRect(p, o, {122, 122}, 34);
        },
        Solid{Hex(0xFFFFFF)});
    canvas.Fill(
        box,
        [&](Vec2 p) {
            return sdf::RoundRect(p, o, {112, 112}, 26);
        },
        LinearGradient{o - Vec2{0, 112}, o + Vec2{0, 112}, Hex(0xFFF7E8), Hex(0xFFE6C7)});
}

void DrawPlane(Canvas& canvas, const PlaneDef& plane, const Fit& fit, Rgba colour) {
    std::vector<Vec2> outline;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 v : WorldOutline(plane)) {
        Vec2 p = fit(v);
        outline.push_back(p);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    Box box{x0, y0, x1, y1 + 4};
    auto shape = [&](Vec2 p) { return sdf::Polygon(p, outline); };
    canvas.Fill(
        box.Grown(3),
        [&](Vec2 p) {
            return shape(p - Vec2{0, 3});
        },
        Solid{{0, 0, 0, 0.16f}}, 3);
    canvas.Fill(box, shape, Solid{colour});
    // Adding 1 moves the contour a pixel inwards, so the darker line lies inside the plane's edge.
    canvas.Fill(
        box, [&](Vec2 p) { return sdf::Outline(shape(p) + 1.0f, 1.0f); }, Solid{Shade(colour, -0.3f)});
    // The 2 pixel floor keeps holes visible in large levels; it takes over below about 14.3 pixels
    // per unit.
    float r = std::max(2.0f, kHoleRadius * fit.scale);
    for (const HoleDef& hole : plane.holes) {
        Vec2 c = fit(PlaneToWorld(plane, hole.position));
        // The light disc sits one pixel lower and is painted first, so only a thin rim of it shows
        // under the dark hole.
        canvas.Fill(
            Box::Around(c, r + 2),
            [&](Vec2 p) {
                return sdf::Circle(p, c + Vec2{0, 1}, r);
            },
            Solid{{1, 1, 1, 0.7f}});
        canvas.Fill(
            Box::Around(c, r + 2), [&](Vec2 p) { return sdf::Circle(p, c, r); }, Solid{Hex(0x3B4254, 0.85f)});
    }
}

}  // namespace

Canvas LevelPicture(const LevelData& level) {
    Canvas canvas(kLevelPicturePixels, kLevelPicturePixels);
    DrawCard(canvas);
    Fit fit = FitLevel(level, canvas.Centre());
    // Deepest layer first, so that the top layer is drawn over the rest; deeper ones a little darker.
    for (size_t g = level.groups.size(); g-- > 0;) {
        // Colours repeat after seven groups and the darkening stops at index 5: index 8 gets
        // colour 1 shaded by -0.25.
        Rgba colour = Shade(kLayerColours[g % kLayerColours.size()], -0.05f * float(std::min<size_t>(g, 5)));
        for (const PlaneDef& plane : level.groups[g].planes) DrawPlane(canvas, plane, fit, colour);
    }
    return canvas;
}

LevelData StandInLevel(int levelNumber) {
    // The values all come from this one generator in sequence, so adding or reordering a draw
    // changes those after it.
    std::mt19937 random(uint32_t(levelNumber) * 2654435761u);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    LevelData level;
    int groupCount = 2 + levelNumber % 3;
    for (int g = 0; g < groupCount; ++g) {
        GroupDef group{"Group" + std::to_string(g), {}};
        for (int i = 0; i < 2; ++i) {
            PlaneDef plane;
            plane.name = "Plane" + std::to_string(i);
            plane.position = {uniform(-2.2f, 2.2f), uniform(-3.0f, 1.5f)};
            plane.rotation = uniform(-60.0f, 60.0f);
            float halfLength = uniform(1.0f, 2.2f), halfWidth = uniform(0.45f, 0.8f);
            // Picks a round plate with one central hole, otherwise a bar with two. In level 1,
            // group 0 gets two bars, while group 1 gets a bar and then a round plate.
            if ((g + i + levelNumber) % 3 == 0) {
                plane.outline = sdf::RegularPolygon({0, 0}, halfLength * 0.7f, 14, 0);
                plane.holes = {{{0, 0}, false}};
            } else {
                plane.outline = {{-halfLength, -halfWidth},
                                 {halfLength, -halfWidth},
                                 {halfLength, halfWidth},
                                 {-halfLength, halfWidth}};
                // With halfLength at least 1.0 the inset is at least 0.55, so the two holes stay
                // 1.1 units or more apart.
                float inset = halfLength - 0.45f;
                plane.holes = {{{-inset, 0}, false}, {{inset, 0}, false}};
            }
            group.planes.push_back(plane);
        }
        level.groups.push_back(group);
    }
    return level;
}

}  // namespace content::paint
