#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::sdl {

// A window composed once at its final size, drawn while it opens scaled about its
// pivot and faded as one picture. SDL's software renderer scales and fades a
// picture through temporary surfaces and its slow generic blend, picture by
// picture; this scales and fades the whole window with a bilinear sample and a
// constant alpha of its own, into pixels the renderer then blends unscaled, its
// fast path.
class WindowPicture {
public:
    WindowPicture() = default;
    // The shown part of a picture of width x height ARGB pixels, premultiplied (as
    // drawn over full transparency), given in pixels from the game area's corner.
    WindowPicture(const std::vector<uint32_t>& drawn, int width, int height);

    bool Empty() const { return area.w <= 0 || area.h <= 0; }
    // Where the shown part lies at full size.
    SDL_Rect Area() const { return area; }
    // The whole pixels the picture covers scaled by `scale` about `centre`, cut to `bounds`.
    SDL_Rect ScaledArea(SDL_FPoint centre, float scale, const SDL_Rect& bounds) const;
    // Writes the pixels of `to` (from ScaledArea) as straight ARGB, rows `pitch` bytes
    // apart: the picture scaled about `centre` and its alpha times `alpha`.
    void ScaleAndFade(SDL_FPoint centre, float scale, float alpha, const SDL_Rect& to, uint32_t* out, int pitch) const;
    // Blends the picture so scaled and faded over the pixels of `to` in a frame of
    // 32-bit xRGB or ARGB pixels (`out` at the corner of `to`), as SDL's blend would.
    void BlendInto(SDL_FPoint centre, float scale, float alpha, const SDL_Rect& to, uint32_t* out, int pitch) const;

private:
    // Samples the picture's pixel centres for one axis of `to`: index into the padded
    // rows or columns and the weight (0 to 256) of the next one.
    struct Tap {
        int index;
        uint32_t weight;
    };
    std::vector<Tap> Taps(int first, int count, float centre, float scale, int origin, int size) const;
    // Calls putRow(line, premultiplied samples, count) for each row of `to`.
    template <class PutRow>
    void Sample(SDL_FPoint centre, float scale, const SDL_Rect& to, uint32_t* out, int pitch, PutRow&& putRow) const;

    SDL_Rect area{0, 0, 0, 0};
    // Premultiplied ARGB with a transparent border, one pixel before and two after on
    // each axis, so that every sample lies inside.
    std::vector<uint32_t> pixels;
    int stride = 0;
};

}  // namespace engine::sdl
