#include "engine/sdl/WindowPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine::sdl {
namespace {
constexpr int kBefore = 1, kAfter = 2;

// Two channels of each pixel at once, 0 to 256 of b.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t rb = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return rb | ag;
}

// 255 / alpha in 16.16, to take a premultiplied colour back to a straight one.
const std::array<uint32_t, 256> kUnpremultiply = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t a = 1; a < 256; ++a) table[a] = (255u * 65536u + a / 2) / a;
    return table;
}();

// Drawn over full transparency a colour is premultiplied by its alpha, give or take
// the blend's rounding: no channel may exceed the alpha, or blending it would carry
// into the next channel.
uint32_t Premultiplied(uint32_t drawn) {
    const uint32_t a = drawn >> 24;
    auto channel = [&](int shift) { return std::min((drawn >> shift) & 255u, a) << shift; };
    return a << 24 | channel(16) | channel(8) | channel(0);
}

// Four pixels at a time, a channel in each 16-bit lane: the compiler makes them the
// machine's vector instructions. They never leave this file, so how a 32-byte
// vector is passed between functions does not matter.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Lanes16 = uint16_t __attribute__((vector_size(32)));

Pixels4 Load(const uint32_t* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void Store(uint32_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }
Lanes16 Widen(Pixels4 v) { return __builtin_convertvector(reinterpret_cast<Bytes16&>(v), Lanes16); }
Pixels4 Narrow(const Lanes16& v) {
    const Bytes16 bytes = __builtin_convertvector(v, Bytes16);
    return reinterpret_cast<const Pixels4&>(bytes);
}
// As Mix, four pixels at once.
Pixels4 Mix(Pixels4 a, Pixels4 b, const Lanes16& weight) { return Narrow((Widen(a) * (256 - weight) + Widen(b) * weight) >> 8); }

void MixRows(const uint32_t* upper, const uint32_t* lower, uint32_t weight, uint32_t* out, int count) {
    const Lanes16 w = Lanes16{} + uint16_t(weight);
    int i = 0;
    for (; i + 4 <= count; i += 4) Store(out + i, Mix(Load(upper + i), Load(lower + i), w));
    for (; i < count; ++i) out[i] = Mix(upper[i], lower[i], weight);
}

// Each sample mixes the pixel at its index with the next one.
void MixColumns(const uint32_t* source, const int* index, const uint16_t* weights, uint32_t* out, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint32_t* a = source + index[i];
        const uint32_t* b = source + index[i + 1];
        const uint32_t* c = source + index[i + 2];
        const uint32_t* d = source + index[i + 3];
        const Pixels4 left{a[0], b[0], c[0], d[0]}, right{a[1], b[1], c[1], d[1]};
        Lanes16 w;
        std::memcpy(&w, weights + 4 * i, sizeof w);
        Store(out + i, Mix(left, right, w));
    }
    for (; i < count; ++i) out[i] = Mix(source[index[i]], source[index[i] + 1], weights[4 * i]);
}

// x / 255 rounded, for x up to 255 * 255: as exact as SDL's own blend, so that an
// opaque frame stays opaque.
uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}
Lanes16 Div255(Lanes16 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Premultiplied over: the faded picture plus what its alpha leaves of the frame.
uint32_t Over(uint32_t sample, uint32_t fade, uint32_t pixel) {
    const uint32_t shown = Mix(0, sample, fade);
    const uint32_t keep = 255 - (shown >> 24);
    uint32_t out = shown;
    for (int shift = 0; shift < 32; shift += 8) out += Div255(((pixel >> shift) & 255u) * keep) << shift;
    return out;
}

void BlendRow(const uint32_t* samples, uint32_t fade, uint32_t* line, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const Lanes16 shown = (Widen(Load(samples + i)) * uint16_t(fade)) >> 8;
        const Pixels4 alpha = Narrow(shown) >> 24;
        const Lanes16 keep = 255 - Widen(alpha | alpha << 8 | alpha << 16 | alpha << 24);
        Store(line + i, Narrow(shown + Div255(Widen(Load(line + i)) * keep)));
    }
    for (; i < count; ++i) line[i] = Over(samples[i], fade, line[i]);
}

// An alpha of 0 to 1 as 0 to 256.
uint32_t Fade(float alpha) { return uint32_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 256)); }

uint32_t Straight(uint32_t premultiplied, uint32_t fade) {
    const uint32_t a = premultiplied >> 24;
    if (a == 0) return 0;
    const uint32_t shown = (a * fade + 128) >> 8;
    if (a == 255) return shown << 24 | (premultiplied & 0x00FFFFFFu);
    const uint32_t k = kUnpremultiply[a];
    auto channel = [&](int shift) { return std::min((((premultiplied >> shift) & 255u) * k + 32768) >> 16, 255u); };
    return shown << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}
}  // namespace

WindowPicture::WindowPicture(const std::vector<uint32_t>& drawn, int width, int height) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = drawn.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < x0) return;
    area = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    stride = area.w + kBefore + kAfter;
    pixels.assign(size_t(stride) * size_t(area.h + kBefore + kAfter), 0);
    for (int y = 0; y < area.h; ++y) {
        const uint32_t* from = drawn.data() + size_t(y0 + y) * size_t(width) + size_t(x0);
        uint32_t* to = pixels.data() + size_t(y + kBefore) * size_t(stride) + kBefore;
        for (int x = 0; x < area.w; ++x) to[x] = Premultiplied(from[x]);
    }
}

SDL_Rect WindowPicture::ScaledArea(SDL_FPoint centre, float scale, const SDL_Rect& bounds) const {
    if (Empty() || scale <= 0) return {0, 0, 0, 0};
    const float left = centre.x + (float(area.x) - centre.x) * scale;
    const float right = centre.x + (float(area.x + area.w) - centre.x) * scale;
    const float top = centre.y + (float(area.y) - centre.y) * scale;
    const float bottom = centre.y + (float(area.y + area.h) - centre.y) * scale;
    const SDL_Rect covered{int(std::floor(left)), int(std::floor(top)), int(std::ceil(right)) - int(std::floor(left)),
                           int(std::ceil(bottom)) - int(std::floor(top))};
    SDL_Rect cut{0, 0, 0, 0};
    if (!SDL_IntersectRect(&covered, &bounds, &cut)) return {0, 0, 0, 0};
    return cut;
}

std::vector<WindowPicture::Tap> WindowPicture::Taps(int first, int count, float centre, float scale, int origin,
                                                    int size) const {
    std::vector<Tap> taps(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // The picture's point under this pixel's centre, in its pixels, centres on whole numbers.
        const float at = centre + (float(first + i) + 0.5f - centre) / scale - float(origin) - 0.5f;
        int index = int(std::floor(at));
        uint32_t weight = uint32_t(std::lround((at - float(index)) * 256));
        if (weight >= 256) {
            ++index;
            weight = 0;
        }
        // Beyond the border everything is transparent: clamp to it.
        if (index < -kBefore) index = -kBefore, weight = 0;
        if (index > size) index = size, weight = 0;
        taps[size_t(i)] = {index + kBefore, weight};
    }
    return taps;
}

template <class PutRow>
void WindowPicture::Sample(SDL_FPoint centre, float scale, const SDL_Rect& to, uint32_t* out, int pitch,
                           PutRow&& putRow) const {
    if (Empty() || to.w <= 0 || to.h <= 0) return;
    const std::vector<Tap> columns = Taps(to.x, to.w, centre.x, scale, area.x, area.w);
    const std::vector<Tap> rows = Taps(to.y, to.h, centre.y, scale, area.y, area.h);
    // Rows are mixed first, over the columns the samples read, then the columns: the
    // first is one pass along memory, and leaves one mix per pixel.
    const int first = columns.front().index, last = columns.back().index + 1;
    std::vector<uint32_t> mixed(static_cast<size_t>(stride));
    std::vector<uint32_t> samples(size_t(to.w));
    std::vector<int> index(size_t(to.w));
    std::vector<uint16_t> weights(size_t(to.w) * 4);  // the weight for each channel
    for (size_t x = 0; x < columns.size(); ++x) {
        index[x] = columns[x].index;
        std::fill_n(weights.begin() + ptrdiff_t(x * 4), 4, uint16_t(columns[x].weight));
    }
    for (int y = 0; y < to.h; ++y) {
        const Tap row = rows[size_t(y)];
        const uint32_t* upper = pixels.data() + size_t(row.index) * size_t(stride);
        const uint32_t* source = upper;
        if (row.weight) {
            const uint32_t* lower = upper + stride;
            MixRows(upper + first, lower + first, row.weight, mixed.data() + first, last - first + 1);
            source = mixed.data();
        }
        MixColumns(source, index.data(), weights.data(), samples.data(), to.w);
        putRow(reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + ptrdiff_t(y) * pitch), samples.data(),
               to.w);
    }
}

void WindowPicture::ScaleAndFade(SDL_FPoint centre, float scale, float alpha, const SDL_Rect& to, uint32_t* out,
                                 int pitch) const {
    const uint32_t fade = Fade(alpha);
    Sample(centre, scale, to, out, pitch, [fade](uint32_t* line, const uint32_t* samples, int count) {
        for (int x = 0; x < count; ++x) line[x] = Straight(samples[x], fade);
    });
}

void WindowPicture::BlendInto(SDL_FPoint centre, float scale, float alpha, const SDL_Rect& to, uint32_t* out,
                              int pitch) const {
    const uint32_t fade = Fade(alpha);
    Sample(centre, scale, to, out, pitch,
           [fade](uint32_t* line, const uint32_t* samples, int count) { BlendRow(samples, fade, line, count); });
}

}  // namespace engine::sdl
