// A window's picture scaled and faded by our own sampling, against plain float
// arithmetic on the same pixels.
#include "engine/sdl/WindowPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {
using engine::sdl::WindowPicture;

constexpr int kWidth = 64, kHeight = 48;

uint32_t Argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
int Channel(uint32_t p, int shift) { return int((p >> shift) & 255); }

// A panel with a soft edge and a stripe of colour, drawn premultiplied over nothing,
// in the middle of an otherwise empty area.
std::vector<uint32_t> Drawn() {
    std::vector<uint32_t> pixels(size_t(kWidth * kHeight), 0);
    for (int y = 10; y < 38; ++y)
        for (int x = 12; x < 52; ++x) {
            const int a = x == 12 || x == 51 || y == 10 || y == 37 ? 128 : 255;
            const int r = x < 30 ? 200 : 40, g = y < 20 ? 180 : 90, b = 60;
            pixels[size_t(y * kWidth + x)] = Argb(a, r * a / 255, g * a / 255, b * a / 255);
        }
    return pixels;
}

// The premultiplied picture sampled bilinearly at a point (pixel centres on whole numbers).
std::array<double, 4> Bilinear(const std::vector<uint32_t>& p, double x, double y) {
    auto at = [&](int px, int py, int shift) {
        return px < 0 || py < 0 || px >= kWidth || py >= kHeight ? 0.0 : double(Channel(p[size_t(py * kWidth + px)], shift));
    };
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    std::array<double, 4> out{};
    const int shifts[] = {24, 16, 8, 0};
    for (size_t c = 0; c < 4; ++c) {
        const int s = shifts[c];
        out[c] = (at(x0, y0, s) * (1 - fx) + at(x0 + 1, y0, s) * fx) * (1 - fy) +
                 (at(x0, y0 + 1, s) * (1 - fx) + at(x0 + 1, y0 + 1, s) * fx) * fy;
    }
    return out;
}

struct Case {
    const char* name;
    float scale, alpha;
};
const Case kCases[] = {{"at rest", 1, 1}, {"opening", 0.84f, 0.07f}, {"half way", 0.93f, 0.5f}, {"overshoot", 1.04f, 0.9f}};
}  // namespace

TEST(WindowPicture, KeepsTheShownPartOnly) {
    const WindowPicture picture(Drawn(), kWidth, kHeight);
    const SDL_Rect area = picture.Area();
    EXPECT_EQ((std::array{area.x, area.y, area.w, area.h}), (std::array{12, 10, 40, 28}));
    EXPECT_TRUE(WindowPicture(std::vector<uint32_t>(size_t(kWidth * kHeight), 0), kWidth, kHeight).Empty());
}

// Blended over a grey frame, each pixel is the faded sample over what was there, as
// premultiplied colour; a pixel the picture does not reach keeps its grey.
TEST(WindowPicture, BlendsScaledAndFadedAsPremultipliedOver) {
    const std::vector<uint32_t> drawn = Drawn();
    const WindowPicture picture(drawn, kWidth, kHeight);
    const SDL_FPoint centre{32, 24};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const SDL_Rect bounds{0, 0, kWidth, kHeight};
        const SDL_Rect to = picture.ScaledArea(centre, c.scale, bounds);
        std::vector<uint32_t> frame(size_t(kWidth * kHeight), Argb(255, 100, 110, 120));
        picture.BlendInto(centre, c.scale, c.alpha, to, frame.data() + to.y * kWidth + to.x, kWidth * 4);
        int worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const auto s = Bilinear(drawn, centre.x + (x + 0.5 - centre.x) / c.scale - 0.5,
                                        centre.y + (y + 0.5 - centre.y) / c.scale - 0.5);
                const double cover = s[0] * c.alpha / 255;
                const double grey[] = {100, 110, 120};
                const uint32_t got = frame[size_t(y * kWidth + x)];
                for (size_t ch = 0; ch < 3; ++ch) {
                    const double want = s[ch + 1] * c.alpha + grey[ch] * (1 - cover);
                    worst = std::max(worst, int(std::lround(std::fabs(want - Channel(got, 16 - 8 * int(ch))))));
                }
                EXPECT_EQ(Channel(got, 24), 255);
            }
        EXPECT_LE(worst, 3) << "levels from the exact blend";
    }
}

// Into a texture of its own the picture goes as straight colour: the blend that
// follows gives the same as the premultiplied one.
TEST(WindowPicture, ScaleAndFadeGivesStraightColour) {
    const std::vector<uint32_t> drawn = Drawn();
    const WindowPicture picture(drawn, kWidth, kHeight);
    const SDL_Rect area = picture.Area();
    std::vector<uint32_t> out(size_t(area.w * area.h));
    picture.ScaleAndFade({32, 24}, 1, 0.5f, area, out.data(), area.w * 4);
    // The soft edge's colour comes back from its premultiplied pixel, at half its alpha.
    const uint32_t edge = out[size_t(5 * area.w)], inside = out[size_t(5 * area.w + 5)];
    EXPECT_EQ(Channel(edge, 24), 64);
    EXPECT_NEAR(Channel(edge, 16), 200, 2);
    EXPECT_EQ(inside, Argb(128, 200, 180, 60));
}

// A drawn pixel whose colour rounds above its alpha must not carry into the next channel.
TEST(WindowPicture, AColourAboveItsAlphaDoesNotCarry) {
    std::vector<uint32_t> drawn(size_t(kWidth * kHeight), 0);
    drawn[size_t(20 * kWidth + 20)] = Argb(200, 0, 0, 255);
    const WindowPicture picture(drawn, kWidth, kHeight);
    uint32_t pixel = Argb(255, 0, 255, 255);
    picture.BlendInto({20, 20}, 1, 1, picture.Area(), &pixel, 4);
    EXPECT_EQ(Channel(pixel, 8), 55) << "green only loses what the alpha covers";
    EXPECT_LE(Channel(pixel, 16), 1);
}
