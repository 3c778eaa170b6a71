#include <gtest/gtest.h>

#include <cmath>

#include "engine/sdl/Raster.h"

using namespace engine;
using namespace engine::sdl;

namespace {
// Local units to pixels: `pixels` per unit, turned by `degrees`, y down.
Linear2 Turned(float degrees, float pixels) {
    const float r = degrees * kDegToRad, c = std::cos(r) * pixels, s = std::sin(r) * pixels;
    return {c, -s, -s, -c};
}

// The source turned as the painter turns it, read back from the texture layout. The
// buffer starts out as garbage: a pixel left unwritten would show last frame's picture.
Raster TurnedBy(const TurnSource& source, double degrees) {
    const TurnedPlace place = source.Place(degrees);
    std::vector<uint32_t> argb(size_t(place.width) * size_t(place.height), 0x5a5a5a5au);
    source.Write(place, argb.data(), place.width * 4);
    Raster out{Image(place.width, place.height), place.left, place.top};
    for (size_t i = 0; i < argb.size(); ++i) {
        uint8_t* p = &out.image.rgba[4 * i];
        p[0] = uint8_t(argb[i] >> 16), p[1] = uint8_t(argb[i] >> 8), p[2] = uint8_t(argb[i]), p[3] = uint8_t(argb[i] >> 24);
    }
    return out;
}

Raster TurnedBy(const Raster& from, double degrees) { return TurnedBy(TurnSource(from.image, from.left, from.top), degrees); }

// Rasters drawn one after the other, each `drop` pixels lower, onto a grey canvas of
// 200 x 200 pixels centred on the origin, the way the renderer blends them.
std::vector<float> DrawnOnGrey(const std::vector<std::pair<Raster, int>>& layers) {
    std::vector<float> canvas(200 * 200 * 3, 0.5f);
    for (const auto& [r, drop] : layers)
        for (int y = 0; y < r.image.height; ++y)
            for (int x = 0; x < r.image.width; ++x) {
                const uint8_t* p = r.image.Pixel(x, y);
                const size_t at = (size_t(r.top + y + drop + 100) * 200 + size_t(r.left + x + 100)) * 3;
                for (size_t c = 0; c < 3; ++c) canvas[at + c] += (p[c] / 255.0f - canvas[at + c]) * p[3] / 255.0f;
            }
    return canvas;
}

double CoveredArea(const Raster& r) {
    double sum = 0;
    for (size_t i = 3; i < r.image.rgba.size(); i += 4) sum += r.image.rgba[i] / 255.0;
    return sum;
}
}  // namespace

TEST(Raster, PolygonCoverageAddsUpToItsAreaAtAnyAngle) {
    // An L of area 3 square units, at 20 pixels per unit: 1200 square pixels.
    const std::vector<Vec2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (float degrees : {0.0f, 17.0f, 45.0f, 90.0f, 200.0f}) {
        const Raster r = CoverPolygon(l, Turned(degrees, 20));
        EXPECT_NEAR(CoveredArea(r), 1200, 6) << degrees << " degrees";
    }
    // The notch at local (1.5, 1.5) is empty; upright, that is pixel (30, -30) from the origin.
    const Raster upright = CoverPolygon(l, Turned(0, 20));
    EXPECT_EQ(upright.left, 0);
    EXPECT_EQ(upright.top, -40);
    EXPECT_EQ(upright.image.Pixel(30, 10)[3], 0);
    EXPECT_EQ(upright.image.Pixel(10, 10)[3], 255);
}

TEST(Raster, RimDarkensTheEdgeOnlyAndShadowKeepsTheCoverage) {
    Raster square = CoverPolygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, Turned(0, 20));  // 40 x 40
    const Raster shadow = Shadow(square, 0.5f, 3);
    DarkenRim(square, 3, 0.5f);
    EXPECT_EQ(square.image.Pixel(20, 20)[0], 255);
    EXPECT_LT(square.image.Pixel(0, 20)[0], 160);
    EXPECT_EQ(square.image.Pixel(0, 20)[3], 255) << "the rim changed the shape";
    EXPECT_EQ(shadow.image.width, 46);
    EXPECT_NEAR(CoveredArea(shadow), 0.5 * 1600, 8);
}

TEST(Raster, PictureIsSampledFromALevelNearItsDrawnSize) {
    auto picture = std::make_shared<Image>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = picture->Pixel(x, y);
            p[0] = (x + y) % 2 ? 255 : 0;  // a fine checker: grey once averaged
            p[1] = p[2] = 0;
            p[3] = 255;
        }
    MipChain mips(picture);
    EXPECT_EQ(mips.LevelFor(1), 0u);
    EXPECT_EQ(mips.LevelFor(3.9f), 1u);
    EXPECT_EQ(mips.LevelFor(100), 3u) << "levels stop at 8 pixels";
    // Drawn 16 pixels wide: each pixel averages the checker instead of picking one square.
    Raster r = CoverRectangle({-1, -1}, {1, 1}, Turned(30, 8));
    Paint(r, mips, {-1, -1}, {1, 1}, Turned(30, 8));
    const uint8_t* centre = r.image.Pixel(r.image.width / 2, r.image.height / 2);
    EXPECT_NEAR(centre[0], 128, 20);
}

TEST(Raster, TurningMatchesTheShapeMadeAtThatAngle) {
    // An L turned after it was made covers what the L made at the angle covers, at the
    // same place around the origin, and keeps its area.
    const std::vector<Vec2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const Raster upright = CoverPolygon(l, Turned(0, 20));
    for (float degrees : {10.0f, 90.0f, 135.0f, 300.0f}) {
        // Counter-clockwise in the world is clockwise on the screen, negated.
        const Raster turned = TurnedBy(upright, -degrees);
        const Raster made = CoverPolygon(l, Turned(degrees, 20));
        EXPECT_NEAR(CoveredArea(turned), CoveredArea(made), 12) << degrees << " degrees";
        int differing = 0;
        for (int y = made.top; y < made.top + made.image.height; ++y)
            for (int x = made.left; x < made.left + made.image.width; ++x) {
                auto alpha = [&](const Raster& r) -> int {
                    const int px = x - r.left, py = y - r.top;
                    return px < 0 || py < 0 || px >= r.image.width || py >= r.image.height ? 0 : r.image.Pixel(px, py)[3];
                };
                differing += std::abs(alpha(turned) - alpha(made)) > 128 ? 1 : 0;
            }
        EXPECT_LT(differing, 8) << degrees << " degrees";
    }
}

TEST(Raster, TurningKeepsColoursAtSoftEdges) {
    // A red square whose clear surround is black: sampling weighted by coverage keeps
    // the edge red instead of darkening it.
    Raster square = CoverPolygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, Turned(0, 10));
    for (size_t i = 0; i < square.image.rgba.size(); i += 4) {
        const bool covered = square.image.rgba[i + 3] > 0;
        square.image.rgba[i] = covered ? 255 : 0;
        square.image.rgba[i + 1] = square.image.rgba[i + 2] = 0;
    }
    const Raster turned = TurnedBy(square, 30);
    for (size_t i = 0; i < turned.image.rgba.size(); i += 4)
        if (turned.image.rgba[i + 3] > 0) {
            ASSERT_EQ(turned.image.rgba[i], 255) << "pixel " << i / 4;
        }
}

TEST(Raster, TurnedPictureFitsTheTextureMadeForEveryAngle) {
    // A long, thin shape off its origin: its turned box grows and shrinks as it swings.
    const Raster bar = CoverPolygon({{0.5f, -0.2f}, {6, -0.2f}, {6, 0.3f}, {0.5f, 0.3f}}, Turned(0, 23));
    const TurnSource source(bar.image, bar.left, bar.top);
    for (int tenths = 0; tenths < 3600; tenths += 7) {
        const TurnedPlace place = source.Place(tenths / 10.0);
        ASSERT_LE(std::max(place.width, place.height), source.MostTurnedSide()) << tenths / 10.0 << " degrees";
    }
}

TEST(Raster, PictureOverItsShadowDrawsAsTheShadowThenThePicture) {
    // A red square with soft edges and its blurred shadow, dropped 5 pixels: one
    // picture of both looks on the screen as the two drawn in turn, at any angle, and
    // the shadow falls straight down however the square is turned.
    Raster square = CoverPolygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, Turned(12, 20));
    for (size_t i = 0; i < square.image.rgba.size(); i += 4) square.image.rgba[i + 1] = square.image.rgba[i + 2] = 40;
    const Raster shadow = Shadow(square, 0.5f, 4);
    constexpr int kDrop = 5;
    TurnSource both(square.image, square.left, square.top);
    both.AddShadow(shadow.image, shadow.left, shadow.top, kDrop);
    for (double degrees : {0.0, 30.0, 90.0, 200.0}) {
        const std::vector<float> one = DrawnOnGrey({{TurnedBy(both, degrees), 0}});
        const std::vector<float> two = DrawnOnGrey({{TurnedBy(shadow, degrees), kDrop}, {TurnedBy(square, degrees), 0}});
        float worst = 0;
        for (size_t i = 0; i < one.size(); ++i) worst = std::max(worst, std::fabs(one[i] - two[i]));
        EXPECT_LT(worst, 2.5f / 255) << degrees << " degrees";
        const TurnedPlace place = both.Place(degrees);
        EXPECT_LE(std::max(place.width, place.height), both.MostTurnedSide()) << degrees << " degrees";
    }
    // Unturned, a picture comes out exactly as it is: upright sprites are drawn this way too.
    const Raster same = TurnedBy(square, 0);
    ASSERT_EQ(same.left, square.left);
    ASSERT_EQ(same.top, square.top);
    for (size_t i = 0; i < same.image.rgba.size(); i += 4)
        if (square.image.rgba[i + 3] > 0) {
            ASSERT_TRUE(std::equal(&square.image.rgba[i], &square.image.rgba[i + 4], &same.image.rgba[i])) << i / 4;
        }
}

TEST(Raster, TurningKeepsWhatLiesAtTheFarCornersAndEdges) {
    // Small opaque blocks at the corners and the middles of the edges of a clear
    // picture, and the same blocks as a shadow alone: turned to any angle, each keeps
    // its area, none is cut off with the clear space around it.
    Image blocks(41, 41);
    for (int by : {0, 19, 38})
        for (int bx : {0, 19, 38})
            for (int y = by; y < by + 3; ++y)
                for (int x = bx; x < bx + 3; ++x) {
                    uint8_t* p = blocks.Pixel(x, y);
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
    const TurnSource picture(blocks, -20, -20);
    TurnSource shadow(Image(1, 1), 0, 0);
    shadow.AddShadow(blocks, -30, -10, 4);
    for (double degrees : {3.0, 17.0, 45.0, 90.0, 133.0, 222.0, 315.0, 359.0}) {
        EXPECT_NEAR(CoveredArea(TurnedBy(picture, degrees)), 81, 4) << degrees << " degrees";
        EXPECT_NEAR(CoveredArea(TurnedBy(shadow, degrees)), 81, 4) << degrees << " degrees, the shadow";
    }
}

TEST(Raster, QuarterTurnsMovePixelsExactly) {
    // Stripes and blocks of several colours, and clear gaps: a quarter turn moves
    // every pixel onto a pixel, so each comes out exactly as it was, however wide the
    // plain areas around it are and wherever one colour meets another.
    Raster picture{Image(23, 17), -9, -5};
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) {
            uint8_t* p = picture.image.Pixel(x, y);
            const bool clear = (x % 9 == 4 && y > 3) || (y == 12 && x < 15);
            p[0] = uint8_t(x < 11 ? 250 : 30), p[1] = uint8_t(y % 5 < 2 ? 200 : 60), p[2] = uint8_t((x / 3) * 20);
            p[3] = clear ? 0 : uint8_t(x == 20 ? 128 : 255);
        }
    for (int quarters = 1; quarters < 4; ++quarters) {
        const Raster turned = TurnedBy(picture, 90.0 * quarters);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x) {
                // Clockwise on the screen (y down) about the origin.
                const int sx = x + picture.left, sy = y + picture.top;
                const int tx = quarters == 1 ? -sy - 1 : quarters == 2 ? -sx - 1 : sy;
                const int ty = quarters == 1 ? sx : quarters == 2 ? -sy - 1 : -sx - 1;
                const uint8_t* from = picture.image.Pixel(x, y);
                const uint8_t* to = turned.image.Pixel(tx - turned.left, ty - turned.top);
                if (from[3] == 0) {
                    ASSERT_EQ(to[3], 0) << quarters << " quarters, pixel " << x << ", " << y;
                    continue;
                }
                ASSERT_TRUE(std::equal(from, from + 4, to)) << quarters << " quarters, pixel " << x << ", " << y;
            }
    }
}
