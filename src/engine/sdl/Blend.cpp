#include "engine/sdl/Blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {
namespace {
// The sums SDL's blit of such a picture makes, to the bit: each channel is the
// picture's weighed by its alpha plus the one below weighed by the rest, each
// rounded down on its own; the alpha channel counts the picture's as full. Red and
// blue go in one multiply (neither product reaches the other's bits).
inline uint32_t Over(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24, rest = 255 - a;
    const uint32_t rb = ((s & 0xff00ff) * a >> 8 & 0xff00ff) + ((d & 0xff00ff) * rest >> 8 & 0xff00ff);
    const uint32_t g = ((s & 0xff00) * a >> 8 & 0xff00) + ((d & 0xff00) * rest >> 8 & 0xff00);
    const uint32_t alpha = (255 * a >> 8) + ((d >> 24) * rest >> 8);
    return alpha << 24 | rb | g;
}

#if defined(__SSE2__)
// Four pixels at once, the same sums in 16-bit lanes: clear ones keep what lies
// below, opaque ones replace it.
inline __m128i Over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    auto half = [&](__m128i s8, __m128i d8, auto unpack) {
        const __m128i s16 = unpack(s8, zero), d16 = unpack(d8, zero);
        // Each pixel's alpha in its four lanes; the alpha lane weighs 255, not itself.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
        const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), a);
        const __m128i picture = _mm_srli_epi16(_mm_mullo_epi16(_mm_or_si128(s16, alphaLanes), a), 8);
        return _mm_add_epi16(picture, _mm_srli_epi16(_mm_mullo_epi16(d16, rest), 8));
    };
    const __m128i mixed = _mm_packus_epi16(half(s, d, [](__m128i x, __m128i z) { return _mm_unpacklo_epi8(x, z); }),
                                           half(s, d, [](__m128i x, __m128i z) { return _mm_unpackhi_epi8(x, z); }));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    const __m128i kept = _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s));
    return _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(clear, opaque), mixed));
}
#endif

// A pixel's alpha times the fade, rounded as a picture tinted with that alpha has it
// (TintTable): one float product and a rounding, the same in a lane as alone.
inline uint32_t Faded(uint32_t pixel, float fade) {
    return (pixel & 0xffffff) | uint32_t(float(pixel >> 24) * fade + 0.5f) << 24;
}

#if defined(__SSE2__)
inline __m128i Faded4(__m128i pixels, __m128 fade) {
    const __m128 alpha = _mm_cvtepi32_ps(_mm_srli_epi32(pixels, 24));
    const __m128i faded = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(alpha, fade), _mm_set1_ps(0.5f)));
    return _mm_or_si128(_mm_and_si128(pixels, _mm_set1_epi32(0xffffff)), _mm_slli_epi32(faded, 24));
}
#endif

// The row blended, each pixel's alpha first times the fade when there is one (below 1).
template <bool kFaded>
void BlendRow(const uint32_t* from, uint32_t* onto, int count, float fade = 1) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    const __m128 fades = _mm_set1_ps(fade);
    for (; x + 4 <= count; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        // A clear pixel stays clear however it is faded.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128())) == 0xffff) continue;
        if constexpr (kFaded) s = Faded4(s, fades);
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()));
        auto* to = reinterpret_cast<__m128i*>(onto + x);
        if (clear == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xffff) {
            _mm_storeu_si128(to, s);
            continue;
        }
        _mm_storeu_si128(to, Over4(s, _mm_loadu_si128(to)));
    }
#endif
    for (; x < count; ++x) {
        const uint32_t pixel = kFaded ? Faded(from[x], fade) : from[x];
        const uint32_t a = pixel >> 24;
        if (a == 255)
            onto[x] = pixel;
        else if (a != 0)
            onto[x] = Over(pixel, onto[x]);
    }
}
}  // namespace

void BlendOnto(const ArgbPixels& from, const ArgbPixels& onto, int x, int y, const SDL_Rect& clip, float alpha) {
    const int left = std::max({x, clip.x, 0}), top = std::max({y, clip.y, 0});
    const int right = std::min({x + from.width, clip.x + clip.w, onto.width});
    const int bottom = std::min({y + from.height, clip.y + clip.h, onto.height});
    if (right <= left) return;
    const float fade = std::clamp(alpha, 0.0f, 1.0f);
    for (int row = top; row < bottom; ++row) {
        const uint32_t* source = from.Row(row - y) + (left - x);
        if (alpha >= 1)
            BlendRow<false>(source, onto.Row(row) + left, right - left);
        else
            BlendRow<true>(source, onto.Row(row) + left, right - left, fade);
    }
}

bool ArgbLayout(const SDL_Surface& surface) {
    const Uint32 format = surface.format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace engine::sdl
