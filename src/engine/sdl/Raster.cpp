#include "engine/sdl/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine::sdl {
namespace {
// A value in 0..255 to the nearest byte, halves up: what lround gives for these
// values, without a library call per channel of every pixel.
uint8_t ToByte(float v) { return uint8_t(v + 0.5f); }

constexpr int kSubRows = 4;  // coverage samples per pixel row

float Magnitude(const Linear2& m) {
    return std::max({std::fabs(m.xx), std::fabs(m.xy), std::fabs(m.yx), std::fabs(m.yy)});
}

struct Bounds {
    int left, top, width, height;
};

Bounds PixelBounds(const std::vector<Vec2>& screen) {
    float x0 = screen[0].x, y0 = screen[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : screen) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const int left = int(std::floor(x0)), top = int(std::floor(y0));
    return {left, top, std::max(1, int(std::ceil(x1)) - left), std::max(1, int(std::ceil(y1)) - top)};
}

// Adds `weight` times the part of each pixel that the span a..b covers.
void AddSpan(std::vector<float>& row, float a, float b, float weight) {
    const float width = float(row.size());
    a = std::clamp(a, 0.0f, width);
    b = std::clamp(b, 0.0f, width);
    if (b <= a) return;
    const auto ia = size_t(a), ib = size_t(b);
    if (ia == ib) {
        row[ia] += (b - a) * weight;
        return;
    }
    row[ia] += (float(ia + 1) - a) * weight;
    for (size_t i = ia + 1; i < ib; ++i) row[i] += weight;
    if (ib < row.size()) row[ib] += (b - float(ib)) * weight;
}

struct Sample {
    float r = 0, g = 0, b = 0, a = 0;
};

// Bilinear, alpha weighted so that transparent texels do not darken the edges.
Sample Bilinear(const Image& image, float u, float v) {
    const float x = u * float(image.width) - 0.5f, y = v * float(image.height) - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    Sample s;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const float w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const uint8_t* p =
                image.Pixel(std::clamp(x0 + dx, 0, image.width - 1), std::clamp(y0 + dy, 0, image.height - 1));
            const float a = w * float(p[3]);
            s.r += a * float(p[0]), s.g += a * float(p[1]), s.b += a * float(p[2]), s.a += a;
        }
    if (s.a > 0) s = {s.r / s.a, s.g / s.a, s.b / s.a, s.a};
    return s;  // colour 0..255, alpha 0..255
}

// The alpha channel as one value per pixel.
std::vector<float> AlphaOf(const Image& image) {
    std::vector<float> a(size_t(image.width) * size_t(image.height));
    for (size_t i = 0; i < a.size(); ++i) a[i] = float(image.rgba[4 * i + 3]);
    return a;
}

// A separable filter over a radius: each value becomes the minimum (erode) or the
// mean (blur) of its neighbourhood, first along rows, then along columns; outside is 0.
template <class Reduce>
std::vector<float> Separable(const std::vector<float>& in, int w, int h, int radius, Reduce reduce) {
    std::vector<float> rows(in.size()), out(in.size());
    auto index = [&](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    auto at = [&](const std::vector<float>& v, int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : v[index(x, y)];
    };
    // Away from the edges every neighbour lies inside: read without a check, in the
    // same order, so the sums come out the same.
    auto inside = [&](const std::vector<float>& v, int x, int y, ptrdiff_t step) {
        const float* p = &v[index(x, y)];
        return reduce([&](int k) { return p[k * step]; }, radius);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[index(x, y)] = x >= radius && x < w - radius
                                    ? inside(in, x, y, 1)
                                    : reduce([&](int k) { return at(in, x + k, y); }, radius);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[index(x, y)] = y >= radius && y < h - radius
                                   ? inside(rows, x, y, w)
                                   : reduce([&](int k) { return at(rows, x, y + k); }, radius);
    return out;
}

template <class Get>
float MinOver(Get get, int radius) {
    float m = get(-radius);
    for (int k = -radius + 1; k <= radius; ++k) m = std::min(m, get(k));
    return m;
}

template <class Get>
float MeanOver(Get get, int radius) {
    float sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += get(k);
    return sum / float(2 * radius + 1);
}

Image Halve(const Image& in) {
    Image out(std::max(1, in.width / 2), std::max(1, in.height / 2));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            std::array<float, 4> sum{};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint8_t* p =
                        in.Pixel(std::min(2 * x + dx, in.width - 1), std::min(2 * y + dy, in.height - 1));
                    for (size_t c = 0; c < 3; ++c) sum[c] += float(p[c]) * float(p[3]);
                    sum[3] += float(p[3]);
                }
            uint8_t* q = out.Pixel(x, y);
            for (size_t c = 0; c < 3; ++c) q[c] = sum[3] > 0 ? ToByte(sum[c] / sum[3]) : 0;
            q[3] = ToByte(sum[3] / 4);
        }
    return out;
}
}  // namespace

TintTable::TintTable(Color colour) {
    const std::array<float, 4> factor{colour.r, colour.g, colour.b, colour.a};
    for (size_t c = 0; c < 4; ++c) {
        // Plain rounding of values that are never negative: a library call for each of
        // the 1024 entries cost more than tinting a screw's picture.
        const float f = std::clamp(factor[c], 0.0f, 1.0f);
        for (size_t v = 0; v < 256; ++v) times[c][v] = uint8_t(float(v) * f + 0.5f);
    }
}

Linear2 Linear2::Inverse() const {
    const float det = xx * yy - xy * yx;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0};
    return {yy / det, -xy / det, -yx / det, xx / det};
}

bool Linear2::Upright() const {
    const float eps = 1e-4f * Magnitude(*this);
    return std::fabs(xy) <= eps && std::fabs(yx) <= eps && xx > 0 && yy < 0;
}

bool Linear2::Near(const Linear2& o) const {
    // A thousandth of the scale: well under a pixel for any sprite on the screen.
    const float eps = 1e-3f * std::max(Magnitude(*this), Magnitude(o));
    return std::fabs(xx - o.xx) <= eps && std::fabs(xy - o.xy) <= eps && std::fabs(yx - o.yx) <= eps &&
           std::fabs(yy - o.yy) <= eps;
}

size_t MipChain::LevelFor(float texelsPerPixel) {
    size_t level = 0;
    while (texelsPerPixel >= 2) {
        if (level == smaller.size()) {
            const Image& last = Level(level);
            if (last.width <= 8 || last.height <= 8) break;  // small enough for any use
            smaller.push_back(Halve(last));
        }
        texelsPerPixel /= 2;
        ++level;
    }
    return level;
}

Image Resample(MipChain& picture, int width, int height) {
    Image out(width, height);
    if (width <= 0 || height <= 0) return out;
    const Image& level = picture.Level(picture.LevelFor(float(picture.Base().width) / float(width)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Sample s = Bilinear(level, (float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
            uint8_t* p = out.Pixel(x, y);
            p[0] = ToByte(s.r), p[1] = ToByte(s.g), p[2] = ToByte(s.b), p[3] = ToByte(s.a);
        }
    return out;
}

Raster CoverPolygon(const std::vector<Vec2>& polygon, const Linear2& toScreen) {
    Raster raster;
    if (polygon.size() < 3) return raster;
    std::vector<Vec2> screen;
    screen.reserve(polygon.size());
    for (Vec2 p : polygon) screen.push_back(toScreen.Apply(p));
    const Bounds b = PixelBounds(screen);
    raster.left = b.left;
    raster.top = b.top;
    raster.image = Image(b.width, b.height);
    std::vector<float> coverage(size_t(b.width));
    std::vector<float> crossings;
    for (int y = 0; y < b.height; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int s = 0; s < kSubRows; ++s) {
            const float sy = float(b.top + y) + (float(s) + 0.5f) / kSubRows;
            crossings.clear();
            for (size_t i = 0; i < screen.size(); ++i) {
                const Vec2 a = screen[i], c = screen[(i + 1) % screen.size()];
                if ((a.y <= sy) == (c.y <= sy)) continue;
                crossings.push_back(a.x + (sy - a.y) * (c.x - a.x) / (c.y - a.y) - float(b.left));
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)  // even-odd
                AddSpan(coverage, crossings[i], crossings[i + 1], 1.0f / kSubRows);
        }
        for (int x = 0; x < b.width; ++x) {
            uint8_t* p = raster.image.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = ToByte(std::clamp(coverage[size_t(x)], 0.0f, 1.0f) * 255);
        }
    }
    return raster;
}

Raster CoverRectangle(Vec2 min, Vec2 max, const Linear2& toScreen) {
    return CoverPolygon({{min.x, max.y}, {max.x, max.y}, {max.x, min.y}, {min.x, min.y}}, toScreen);
}

void Paint(Raster& raster, MipChain& picture, Vec2 min, Vec2 max, const Linear2& toScreen) {
    const Vec2 extent{max.x - min.x, max.y - min.y};
    if (extent.x <= 0 || extent.y <= 0) return;
    const Linear2 toLocal = toScreen.Inverse();
    const float screenWidth = toScreen.Apply({extent.x, 0}).Length();
    const Image& level =
        picture.Level(picture.LevelFor(screenWidth > 0 ? float(picture.Base().width) / screenWidth : 1));
    for (int y = 0; y < raster.image.height; ++y)
        for (int x = 0; x < raster.image.width; ++x) {
            uint8_t* p = raster.image.Pixel(x, y);
            if (p[3] == 0) continue;
            const Vec2 local = toLocal.Apply({float(raster.left + x) + 0.5f, float(raster.top + y) + 0.5f});
            const Sample s = Bilinear(level, (local.x - min.x) / extent.x, (max.y - local.y) / extent.y);
            p[0] = ToByte(float(p[0]) * s.r / 255);
            p[1] = ToByte(float(p[1]) * s.g / 255);
            p[2] = ToByte(float(p[2]) * s.b / 255);
            p[3] = ToByte(float(p[3]) * s.a / 255);
        }
}

void DarkenRim(Raster& raster, int width, float depth) {
    Image& image = raster.image;
    if (width <= 0 || image.width == 0) return;
    const std::vector<float> alpha = AlphaOf(image);
    const std::vector<float> inner =
        Separable(alpha, image.width, image.height, width, [](auto get, int r) { return MinOver(get, r); });
    for (size_t i = 0; i < alpha.size(); ++i) {
        if (alpha[i] <= 0) continue;
        const float rim = 1 - std::min(inner[i], alpha[i]) / alpha[i];  // 0 well inside, 1 at the outline
        for (size_t c = 0; c < 3; ++c)
            image.rgba[4 * i + c] = ToByte(float(image.rgba[4 * i + c]) * (1 - depth * rim));
    }
}

Raster Shadow(const Raster& shape, float opacity, int blur) {
    const Image& src = shape.image;
    Raster shadow;
    shadow.left = shape.left - blur;
    shadow.top = shape.top - blur;
    const int w = src.width + 2 * blur, h = src.height + 2 * blur;
    shadow.image = Image(w, h);
    std::vector<float> alpha(size_t(w) * size_t(h), 0.0f);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            alpha[size_t(y + blur) * size_t(w) + size_t(x + blur)] = float(src.Pixel(x, y)[3]);
    const std::vector<float> soft = Separable(alpha, w, h, blur, [](auto get, int r) { return MeanOver(get, r); });
    for (size_t i = 0; i < soft.size(); ++i) shadow.image.rgba[4 * i + 3] = ToByte(soft[i] * opacity);
    return shadow;
}

namespace {
// To 16.16 fixed point, halves away from zero as lround has them, without a library
// call for every row of a turn: the scaled value is exact in double, and so is its rest.
int32_t Fixed(float value) {
    const double scaled = double(value) * 65536;
    const auto whole = int64_t(scaled);  // toward zero
    const double rest = scaled - double(whole);
    return int32_t(whole + (rest >= 0.5 ? 1 : rest <= -0.5 ? -1 : 0));
}

uint32_t Argb(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return a << 24 | r << 16 | g << 8 | b; }

uint32_t Channel(uint32_t word, int shift) { return word >> shift & 255; }

// The pixel between four neighbours of a padded plane (p, the one right of it, the
// two below) that are neither all clear nor all the same, at fractions fu, fv of
// 256, weighted by their coverage so that clear neighbours lend no colour. Clear
// when the four cover less than half a level.
inline uint32_t SampleBetween(const uint32_t* p, size_t stride, int32_t fu, int32_t fv) {
    const uint32_t q[4] = {p[0], p[1], p[stride], p[stride + 1]};
    const auto a0 = int32_t(q[0] >> 24), a1 = int32_t(q[1] >> 24), a2 = int32_t(q[2] >> 24), a3 = int32_t(q[3] >> 24);
    const int32_t w[4] = {(256 - fu) * (256 - fv), fu * (256 - fv), (256 - fu) * fv, fu * fv};  // sum 65536
    auto channel = [&](const int32_t* weight, int shift, int32_t total) {
        return uint32_t((weight[0] * int32_t(Channel(q[0], shift)) + weight[1] * int32_t(Channel(q[1], shift)) +
                         weight[2] * int32_t(Channel(q[2], shift)) + weight[3] * int32_t(Channel(q[3], shift)) +
                         total / 2) /
                        total);
    };
    if ((a0 & a1 & a2 & a3) == 255)  // inside: plain bilinear colour
        return Argb(channel(w, 16, 65536), channel(w, 8, 65536), channel(w, 0, 65536), 255);
    // Each weight times coverage, in 16 bits, so that the colour sums stay within 32.
    const int32_t c[4] = {(w[0] * a0) >> 8, (w[1] * a1) >> 8, (w[2] * a2) >> 8, (w[3] * a3) >> 8};
    const int32_t total = c[0] + c[1] + c[2] + c[3];  // coverage times 256
    if (total < 128) return 0;
    const auto alpha = uint32_t((total + 128) >> 8);
    // One colour under the four (a shadow's edge, a plain plate's outline): nothing to average.
    constexpr uint32_t kColour = 0xffffff;
    if (const uint32_t c0 = q[0] & kColour; c0 == (q[1] & kColour) && c0 == (q[2] & kColour) && c0 == (q[3] & kColour))
        return alpha << 24 | c0;
    return Argb(channel(c, 16, total), channel(c, 8, total), channel(c, 0, total), alpha);
}
}  // namespace

namespace {
// The coverage between four neighbours of a shadow's alpha plane, as SampleBetween
// weighs it.
inline uint32_t ShadeBetween(const uint8_t* p, size_t stride, int32_t fu, int32_t fv) {
    const int32_t a0 = p[0], a1 = p[1], a2 = p[stride], a3 = p[stride + 1];
    if (a0 == a1 && a0 == a2 && a0 == a3) return uint32_t(a0);
    const int32_t total = (((256 - fu) * (256 - fv) * a0) >> 8) + ((fu * (256 - fv) * a1) >> 8) +
                          (((256 - fu) * fv * a2) >> 8) + ((fu * fv * a3) >> 8);
    return total < 128 ? 0 : uint32_t((total + 128) >> 8);
}

// The pixel over a black shadow of this coverage, as one pixel: drawn, it gives what
// drawing the shadow and then the pixel gives.
inline uint32_t OverShade(uint32_t pixel, uint32_t shade) {
    const uint32_t a = pixel >> 24;
    if (shade == 0 || a == 255) return pixel;
    if (a == 0) return shade << 24;
    const uint32_t total = a * 255 + shade * (255 - a);  // the coverage of both, times 255
    auto channel = [&](int shift) { return ((pixel >> shift & 255) * a * 255 + total / 2) / total; };
    return (total + 127) / 255 << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// How the sample moves along a row of screen pixels, (c, -s) a pixel, along the axes
// and diagonals an extent bounds (u, v, u + v, u - v), and the inverses of those
// steps (0 for none), worked out once for every row of a turn.
struct RowSteps {
    float c = 1, s = 0;
    std::array<float, 4> step{}, inverse{};

    RowSteps(float cosine, float sine) : c(cosine), s(sine), step{c, -s, c - s, c + s} {
        for (size_t i = 0; i < 4; ++i) inverse[i] = std::fabs(step[i]) < 1e-9f ? 0 : 1 / step[i];
    }
};

// Where a row of screen pixels samples a padded plane of w x h pixels (the border
// included): the pixels from..to whose four neighbours all lie in it and may not all
// be clear, and the position of the first, in 16.16 fixed point, moving by du, dv a pixel.
struct SampleLine {
    int32_t u = 0, v = 0, du = 0, dv = 0;
    int from = 0, to = 0;

    template <class Extent>
    SampleLine(float u0, float v0, const RowSteps& steps, int w, int h, int count, const Extent& extent) {
        const float c = steps.c, s = steps.s;
        float first = 0, last = float(count);
        auto clip = [&](float start, float step, float limit) {
            // start + step * x within [0, limit)
            if (std::fabs(step) < 1e-9f) {
                if (start < 0 || start >= limit) last = -1;
                return;
            }
            float lo = -start / step, hi = (limit - start) / step;
            if (lo > hi) std::swap(lo, hi);
            first = std::max(first, lo);
            last = std::min(last, hi);
        };
        clip(u0, c, float(w - 1) - 1e-3f);
        clip(v0, -s, float(h - 1) - 1e-3f);
        // The extent is wide enough that a product with an inverse does for a quotient.
        const std::array<float, 4> start{u0, v0, u0 + v0, u0 - v0};
        for (size_t i = 0; i < 4; ++i) {
            const float lo = extent.lo[i], hi = extent.hi[i], inverse = steps.inverse[i];
            if (inverse == 0 || lo > hi) {  // an empty extent has none
                if (start[i] < lo || start[i] >= hi) last = -1;
                continue;
            }
            float a = (lo - start[i]) * inverse, b = (hi - start[i]) * inverse;
            if (a > b) std::swap(a, b);
            first = std::max(first, a);
            last = std::min(last, b);
        }
        from = std::clamp(int(std::ceil(first)), 0, count);
        to = std::clamp(int(std::floor(last)) + 1, from, count);
        du = Fixed(c), dv = Fixed(-s);
        // The fixed-point positions may round out of the plane at either end; they
        // move in a straight line, so with both ends inside every pixel between is.
        const int32_t u00 = Fixed(u0), v00 = Fixed(v0);
        auto inside = [&](int x) {
            return unsigned((u00 + du * x) >> 16) < unsigned(w - 1) && unsigned((v00 + dv * x) >> 16) < unsigned(h - 1);
        };
        while (from < to && !inside(from)) ++from;
        while (to > from && !inside(to - 1)) --to;
        u = u00 + du * from, v = v00 + dv * from;
    }
};

// Where the samples of a padded plane of pw x ph pixels that are not clear can lie.
// A sample at u, v reads the pixels under floor(u), floor(v) and their neighbours
// right and below, so a pixel that is not clear lends it the square of samples one
// pixel either side; widened by a little more than the rounding of positions along a
// row, so that a sample left out is clear however its position rounds. None covered:
// an empty extent.
template <class Extent, class Covered>
Extent ExtentOf(size_t pw, size_t ph, Covered covered) {
    constexpr float kNone = 1e30f, kRounding = 0.125f;
    Extent e{{kNone, kNone, kNone, kNone}, {-kNone, -kNone, -kNone, -kNone}};
    for (size_t y = 0; y < ph; ++y)
        for (size_t x = 0; x < pw; ++x) {
            if (!covered(y * pw + x)) continue;
            const float px = float(x), py = float(y);
            const std::array<float, 4> at{px, py, px + py, px - py};
            for (size_t i = 0; i < 4; ++i) e.lo[i] = std::min(e.lo[i], at[i]), e.hi[i] = std::max(e.hi[i], at[i]);
        }
    if (e.lo[0] > e.hi[0]) return e;
    const std::array<float, 4> reach{1, 1, 2, 2};
    for (size_t i = 0; i < 4; ++i) e.lo[i] -= reach[i] + kRounding, e.hi[i] += reach[i] + kRounding;
    return e;
}

// The picture times the tint as ARGB words, with a clear border of one pixel.
template <class Box>
std::vector<uint32_t> PaddedWords(const uint8_t* rgba, const Box& box, Color tint) {
    const TintTable table(tint);
    const auto& [r, g, b, a] = table.times;
    const size_t w = size_t(box.width), pw = w + 2;
    std::vector<uint32_t> out(pw * size_t(box.height + 2), 0);
    for (size_t y = 0; y < size_t(box.height); ++y) {
        const uint8_t* from = rgba + y * w * 4;
        uint32_t* to = &out[(y + 1) * pw + 1];
        for (size_t x = 0; x < w; ++x, from += 4) to[x] = Argb(r[from[0]], g[from[1]], b[from[2]], a[from[3]]);
    }
    return out;
}

// The picture's alpha alone times the opacity, padded the same way.
template <class Box>
std::vector<uint8_t> PaddedAlpha(const uint8_t* rgba, const Box& box, float opacity) {
    const TintTable table({1, 1, 1, opacity});
    const auto& times = table.times[3];
    const size_t w = size_t(box.width), pw = w + 2;
    std::vector<uint8_t> out(pw * size_t(box.height + 2), 0);
    for (size_t y = 0; y < size_t(box.height); ++y) {
        const uint8_t* from = rgba + y * w * 4;
        uint8_t* to = &out[(y + 1) * pw + 1];
        for (size_t x = 0; x < w; ++x) to[x] = times[from[4 * x + 3]];
    }
    return out;
}

// For each padded pixel but the last column and row, what lies between it and its
// neighbours right and below: worked out once, so that a turn frame after frame
// looks at one byte for the plain inside and the clear outside of a picture.
std::vector<uint8_t> CornersOf(const std::vector<uint32_t>& words, size_t pw, size_t ph) {
    std::vector<uint8_t> corners(words.size(), TurnSource::kAllClear);
    for (size_t y = 0; y + 1 < ph; ++y)
        for (size_t x = 0; x + 1 < pw; ++x) {
            const size_t i = y * pw + x;
            const uint32_t a = words[i], b = words[i + 1], c = words[i + pw], d = words[i + pw + 1];
            corners[i] = (a | b | c | d) >> 24 == 0           ? TurnSource::kAllClear
                         : a == b && a == c && a == d ? TurnSource::kAllSame
                                                      : TurnSource::kMixed;
        }
    return corners;
}

template <class Box>
std::pair<Vec2, Vec2> TurnedBounds(const Box& box, float c, float s) {
    // y down: clockwise is (c, -s; s, c).
    const float x0 = float(box.left), y0 = float(box.top), x1 = x0 + float(box.width), y1 = y0 + float(box.height);
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
        const float tx = c * x - s * y, ty = s * x + c * y;
        lo = {std::min(lo.x, tx), std::min(lo.y, ty)};
        hi = {std::max(hi.x, tx), std::max(hi.y, ty)};
    }
    return {lo, hi};
}
}  // namespace

TurnSource::TurnSource(const Image& pixels, int left, int top, Color tint)
    : picture{left, top, pixels.width, pixels.height}, padded(PaddedWords(pixels.rgba.data(), picture, tint)) {}

void TurnSource::AddShadow(const Image& coverage, int left, int top, int shadowDrop, float opacity) {
    shade = {left, top, coverage.width, coverage.height};
    drop = shadowDrop;
    paddedShade = PaddedAlpha(coverage.rgba.data(), shade, opacity);
}

int TurnSource::MostTurnedSide() const {
    // A turned box is w |cos| + h |sin| across, at most its diagonal; one more pixel
    // on either side for the rounding out to whole pixels, and the shadow's reach.
    auto diagonal = [](const Box& b) { return std::hypot(double(b.width), double(b.height)); };
    const double shadowReach = paddedShade.empty() ? 0 : std::abs(drop) + diagonal(shade) - diagonal(picture);
    return int(std::ceil(diagonal(picture) + std::max(0.0, shadowReach))) + 2;
}

double TurnSource::Reach() const {
    double most = 0;
    for (const Box& b : {picture, shade})
        for (int x : {b.left, b.left + b.width})
            for (int y : {b.top, b.top + b.height}) most = std::max(most, std::hypot(double(x), double(y)));
    return most;
}

TurnedPlace TurnSource::Place(double degrees) const {
    const float c = float(std::cos(degrees * kDegToRad)), s = float(std::sin(degrees * kDegToRad));
    auto [lo, hi] = TurnedBounds(picture, c, s);
    if (!paddedShade.empty()) {
        const auto [shadeLo, shadeHi] = TurnedBounds(shade, c, s);
        lo = {std::min(lo.x, shadeLo.x), std::min(lo.y, shadeLo.y + float(drop))};
        hi = {std::max(hi.x, shadeHi.x), std::max(hi.y, shadeHi.y + float(drop))};
    }
    const int l = int(std::floor(lo.x)), t = int(std::floor(lo.y));
    return {l, t, int(std::ceil(hi.x)) - l, int(std::ceil(hi.y)) - t, c, s};
}

void TurnSource::WriteUnturned(const TurnedPlace& place, uint32_t* pixels, int pitch) const {
    const auto pw = size_t(picture.width) + 2, sw = size_t(shade.width) + 2;
    for (int y = 0; y < place.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + ptrdiff_t(y) * pitch);
        std::fill(row, row + place.width, 0u);
        if (const int py = place.top + y - picture.top; py >= 0 && py < picture.height) {
            const uint32_t* from = &padded[size_t(py + 1) * pw + 1];
            uint32_t* to = row + (picture.left - place.left);
            for (int x = 0; x < picture.width; ++x) to[x] = from[x] >> 24 == 0 ? 0 : from[x];
        }
        if (paddedShade.empty()) continue;
        if (const int sy = place.top + y - drop - shade.top; sy >= 0 && sy < shade.height) {
            const uint8_t* from = &paddedShade[size_t(sy + 1) * sw + 1];
            uint32_t* to = row + (shade.left - place.left);
            for (int x = 0; x < shade.width; ++x) to[x] = OverShade(to[x], from[x]);
        }
    }
}

void TurnSource::Write(const TurnedPlace& place, uint32_t* pixels, int pitch) const {
    const float c = place.cosine, s = place.sine;
    if (c == 1 && s == 0) return WriteUnturned(place, pixels, pitch);
    const int pw = picture.width + 2, ph = picture.height + 2, sw = shade.width + 2, sh = shade.height + 2;
    const auto stride = size_t(pw), shadeStride = size_t(sw);
    const bool shaded = !paddedShade.empty();
    if (corners.empty()) {
        corners = CornersOf(padded, size_t(pw), size_t(ph));
        pictureExtent = ExtentOf<Extent>(size_t(pw), size_t(ph), [&](size_t i) { return padded[i] >> 24 != 0; });
        if (shaded)
            shadeExtent = ExtentOf<Extent>(size_t(sw), size_t(sh), [&](size_t i) { return paddedShade[i] != 0; });
    }
    // The padded plane's point under a screen pixel centre, turned back; along a row
    // it then moves by (c, -s) a pixel.
    const RowSteps steps(c, s);
    auto lineFor = [&](const Box& box, int w, int h, float screenY, const Extent& extent) {
        const float qx = float(place.left) + 0.5f, qy = screenY + 0.5f;
        return SampleLine(c * qx + s * qy - float(box.left) + 0.5f, -s * qx + c * qy - float(box.top) + 0.5f, steps, w,
                          h, place.width, extent);
    };
    for (int y = 0; y < place.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + ptrdiff_t(y) * pitch);
        // Weights in 8 bits: whole numbers keep the turn of a large plate within a
        // small part of a frame.
        SampleLine line = lineFor(picture, pw, ph, float(place.top + y), pictureExtent);
        std::fill(row, row + line.from, 0u);
        std::fill(row + line.to, row + place.width, 0u);
        for (int x = line.from; x < line.to; ++x, line.u += line.du, line.v += line.dv) {
            const size_t at = size_t(line.v >> 16) * stride + size_t(line.u >> 16);
            const uint8_t between = corners[at];
            row[x] = between == kAllClear  ? 0
                     : between == kAllSame ? padded[at]
                                           : SampleBetween(&padded[at], stride, (line.u >> 8) & 255, (line.v >> 8) & 255);
        }
        if (!shaded) continue;
        // The shadow shows only where the picture does not cover the pixel.
        SampleLine under = lineFor(shade, sw, sh, float(place.top + y - drop), shadeExtent);
        for (int x = under.from; x < under.to; ++x, under.u += under.du, under.v += under.dv) {
            if (row[x] >> 24 == 255) {
                // The picture's opaque inside, passed over at once.
                const int opaque = x;
                while (x + 1 < under.to && row[x + 1] >> 24 == 255) ++x;
                under.u += under.du * (x - opaque), under.v += under.dv * (x - opaque);
                continue;
            }
            const size_t at = size_t(under.v >> 16) * shadeStride + size_t(under.u >> 16);
            row[x] = OverShade(row[x], ShadeBetween(&paddedShade[at], shadeStride, (under.u >> 8) & 255, (under.v >> 8) & 255));
        }
    }
}

}  // namespace engine::sdl
