#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Math.h"

namespace engine::sdl {

// The linear part of a sprite's mapping from local units to screen pixels (rotation,
// scale and pixels per unit; y turned down). The translation is kept apart, so a
// sprite that only moves keeps its raster.
struct Linear2 {
    float xx = 1, xy = 0, yx = 0, yy = 1;  // screen = (xx * x + xy * y, yx * x + yy * y)

    Vec2 Apply(Vec2 p) const { return {xx * p.x + xy * p.y, yx * p.x + yy * p.y}; }
    Linear2 Inverse() const;
    // Unrotated and unmirrored: the picture can be drawn as an upright rectangle.
    bool Upright() const;
    bool Near(const Linear2& o) const;
};

// A picture at halving sizes (box filtered, alpha weighted), for minified sampling;
// each level is made when first asked for.
class MipChain {
public:
    explicit MipChain(std::shared_ptr<const Image> picture) : base(std::move(picture)) {}
    // The level to sample when one screen pixel covers `texelsPerPixel` pixels of the
    // picture: one of at most twice the drawn size.
    size_t LevelFor(float texelsPerPixel);
    const Image& Level(size_t index) const { return index == 0 ? *base : smaller[index - 1]; }
    const Image& Base() const { return *base; }

private:
    std::shared_ptr<const Image> base;
    std::vector<Image> smaller;  // halved, quartered, ...
};

// The picture at exactly width x height pixels, sampled bilinearly from the level
// nearest that size (alpha weighted).
Image Resample(MipChain& picture, int width, int height);

// A screen-aligned picture of one sprite: `image` has its top left `left`, `top`
// pixels from the pixel of the sprite's origin.
struct Raster {
    Image image;
    int left = 0, top = 0;
};

// The polygon (local units) filled white with anti-aliased coverage in alpha.
Raster CoverPolygon(const std::vector<Vec2>& polygon, const Linear2& toScreen);
// The local rectangle min..max, the same way: white, with anti-aliased edges.
Raster CoverRectangle(Vec2 min, Vec2 max, const Linear2& toScreen);
// Multiplies each pixel by the picture stretched over the local rectangle min..max.
void Paint(Raster& raster, MipChain& picture, Vec2 min, Vec2 max, const Linear2& toScreen);

// A colour's products with every byte value, channel by channel (RGBA), rounded:
// worked out once per colour, not once per byte of a picture.
struct TintTable {
    explicit TintTable(Color colour);
    std::array<std::array<uint8_t, 256>, 4> times{};
};

// Where a raster turned by some angle lies: `left`, `top` pixels from the sprite's origin.
struct TurnedPlace {
    int left = 0, top = 0, width = 0, height = 0;
    float cosine = 1, sine = 0;
};

// A raster made ready to be drawn at any angle, frame after frame: its pixels with a
// clear border of one pixel, so that sampling needs no bounds checks, and perhaps
// the soft shadow it casts. The picture and its shadow come out as one: a single
// copy to the screen, and no shadow blended where the picture covers it.
class TurnSource {
public:
    // What lies between a pixel and its neighbours right and below.
    enum Corners : uint8_t { kAllClear, kAllSame, kMixed };

    TurnSource() = default;
    // The picture times the tint, whose top left lies `left`, `top` pixels from the
    // sprite's origin; tinted as it is laid out, in one pass.
    TurnSource(const Image& pixels, int left, int top, Color tint = {1, 1, 1, 1});
    // A black shadow of this coverage (its alpha) times `opacity`, placed like the
    // picture and drawn `drop` screen pixels below it whatever the angle.
    void AddShadow(const Image& coverage, int left, int top, int drop, float opacity = 1);
    // The most pixels across that the picture and its shadow cover at any angle, either way.
    int MostTurnedSide() const;
    // How far from the origin the farthest corner of the picture or its shadow lies, in pixels.
    double Reach() const;

    // The picture turned clockwise on the screen by `degrees` about the sprite's origin.
    TurnedPlace Place(double degrees) const;
    // Its pixels, sampled bilinearly with alpha weighting (no dark fringes), over the
    // shadow, as 32-bit ARGB (the layout of the renderer's textures) written straight
    // into a texture's memory: every pixel of the place, rows `pitch` bytes apart. At
    // no turn the pixels come out exactly as they are.
    void Write(const TurnedPlace& place, uint32_t* pixels, int pitch) const;

private:
    struct Box {
        int left = 0, top = 0, width = 0, height = 0;
    };
    // Write at no turn: a copy, each pixel over its shadow.
    void WriteUnturned(const TurnedPlace& place, uint32_t* pixels, int pitch) const;

    // Where the samples of a padded plane that are not clear can lie, along its axes
    // and both diagonals (u, v, u + v, u - v): a row is sampled only between them, so
    // the clear corners around a turned picture cost nothing.
    struct Extent {
        std::array<float, 4> lo{}, hi{};
    };

    Box picture, shade;
    int drop = 0;
    std::vector<uint32_t> padded;      // ARGB rows of width + 2 pixels, height + 2 rows
    // A Corners for each padded pixel and the extents, worked out at the first turn: a
    // picture that only fades in (repainted every frame) is never turned.
    mutable std::vector<uint8_t> corners;
    mutable Extent pictureExtent, shadeExtent;
    std::vector<uint8_t> paddedShade;  // the shadow's alpha alone, padded the same way; empty: none
};

// Darkens the colour by up to `depth` in a band about `width` pixels wide inside the
// outline, so that touching shapes of one colour stay apart.
void DarkenRim(Raster& raster, int width, float depth);
// A soft shadow of the shape: black, `opacity` times its coverage blurred over
// `blur` pixels, at the same place (the caller offsets it).
Raster Shadow(const Raster& shape, float opacity, int blur);

}  // namespace engine::sdl
