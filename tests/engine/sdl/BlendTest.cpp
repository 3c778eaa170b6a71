#include "engine/sdl/Blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "SceneFixture.h"
#include "engine/render/Material.h"
#include "engine/sdl/PlaneLook.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr MakeSurface(int w, int h, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

sdl::ArgbPixels PixelsOf(SDL_Surface& s) { return {static_cast<uint32_t*>(s.pixels), s.w, s.h, s.pitch}; }

// Runs of clear, opaque and part-covering pixels, as a turned plate and its shadow have them.
void FillLikeASprite(SDL_Surface& s, std::mt19937& random) {
    const sdl::ArgbPixels p = PixelsOf(s);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width;) {
            const int run = int(random() % 7) + 1;
            const auto kind = random() % 3;
            for (int i = 0; i < run && x < p.width; ++i, ++x) {
                const auto alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
                p.Row(y)[x] = uint32_t(alpha << 24 | (random() & 0xffffff));
            }
        }
}

void FillRandom(SDL_Surface& s, std::mt19937& random) {
    const sdl::ArgbPixels p = PixelsOf(s);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.Row(y)[x] = uint32_t(random());
}

struct Placement {
    const char* name;
    int x, y;
    SDL_Rect clip;
};
}  // namespace

// The scene's own blending stands in for SDL's blit, so it must give the same bits:
// every alpha over every kind of pixel below, placed over each edge and clipped.
TEST(BlendOnto, GivesWhatSdlsBlitGivesToTheBit) {
    constexpr int kW = 64, kH = 48;
    const Placement placements[] = {
        {"inside", 10, 7, {0, 0, kW, kH}},
        {"over the top left", -9, -5, {0, 0, kW, kH}},
        {"over the bottom right", 45, 33, {0, 0, kW, kH}},
        {"clipped inside", 3, 2, {12, 9, 21, 17}},
        {"wholly outside", 70, 0, {0, 0, kW, kH}},
    };
    std::mt19937 random(7);
    auto picture = MakeSurface(27, 19);  // an odd width: a tail after groups of four
    FillLikeASprite(*picture, random);
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const Placement& p : placements) {
            auto ours = MakeSurface(kW, kH, format), theirs = MakeSurface(kW, kH, format);
            FillRandom(*ours, random);
            SDL_SetSurfaceBlendMode(ours.get(), SDL_BLENDMODE_NONE);
            SDL_BlitSurface(ours.get(), nullptr, theirs.get(), nullptr);  // the same pixels below
            ASSERT_TRUE(sdl::ArgbLayout(*ours));
            sdl::BlendOnto(PixelsOf(*picture), PixelsOf(*ours), p.x, p.y, p.clip);
            SDL_SetClipRect(theirs.get(), &p.clip);
            SDL_Rect at{p.x, p.y, picture->w, picture->h};
            SDL_BlitSurface(picture.get(), nullptr, theirs.get(), &at);
            int differing = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) differing += PixelsOf(*ours).Row(y)[x] != PixelsOf(*theirs).Row(y)[x];
            EXPECT_EQ(differing, 0) << p.name << ", " << SDL_GetPixelFormatName(format);
        }
    EXPECT_FALSE(sdl::ArgbLayout(*MakeSurface(4, 4, SDL_PIXELFORMAT_ABGR8888))) << "red and blue swapped";
}

TEST(BlendOnto, FadedGivesWhatThePictureTintedWithTheFadeGives) {
    // A fade in the blend stands in for repainting the picture at that alpha: the same
    // bits for every alpha, in groups of four and in the odd tail, clipped or not.
    std::mt19937 random(11);
    auto picture = MakeSurface(27, 19);
    FillLikeASprite(*picture, random);
    for (float fade : {0.0f, 0.05f, 0.3f, 0.5f, 0.64f, 0.999f, -0.2f})
        for (const SDL_Rect clip : {SDL_Rect{0, 0, 40, 30}, SDL_Rect{5, 4, 13, 9}}) {
            auto tinted = MakeSurface(27, 19);
            const sdl::TintTable table({1, 1, 1, fade});
            for (int y = 0; y < 19; ++y)
                for (int x = 0; x < 27; ++x) {
                    const uint32_t p = PixelsOf(*picture).Row(y)[x];
                    PixelsOf(*tinted).Row(y)[x] = (p & 0xffffff) | uint32_t(table.times[3][p >> 24]) << 24;
                }
            auto ours = MakeSurface(40, 30), theirs = MakeSurface(40, 30);
            FillRandom(*ours, random);
            std::copy_n(PixelsOf(*ours).pixels, 40 * 30, PixelsOf(*theirs).pixels);
            sdl::BlendOnto(PixelsOf(*picture), PixelsOf(*ours), 3, 2, clip, fade);
            sdl::BlendOnto(PixelsOf(*tinted), PixelsOf(*theirs), 3, 2, clip);
            EXPECT_TRUE(std::equal(PixelsOf(*ours).pixels, PixelsOf(*ours).pixels + 40 * 30, PixelsOf(*theirs).pixels))
                << "fade " << fade << ", clip at " << clip.x;
        }
}

namespace {
// A software renderer drawing into a surface of its own, with the scene blending
// its turned pictures into the surface or leaving them all to SDL.
struct SoftwareTarget {
    SurfacePtr surface = MakeSurface(sdltest::SceneFixture::kWidth + 20, sdltest::SceneFixture::kHeight + 10);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface.get());
    std::unique_ptr<sdl::SdlRenderer> frame;

    SoftwareTarget(std::shared_ptr<SpriteSource> sprites, bool canvas, float scale = 1) {
        SDL_RenderSetScale(software, scale, scale);
        frame = std::make_unique<sdl::SdlRenderer>(software, sdl::RenderServices{std::move(sprites)});
        // The game's area off the surface's corner, as a letterboxed window has it.
        frame->SetViewport(SDL_Rect{12, 6, sdltest::SceneFixture::kWidth, sdltest::SceneFixture::kHeight});
        if (canvas) frame->SetCanvas(surface.get());
    }
    ~SoftwareTarget() {
        frame.reset();
        SDL_DestroyRenderer(software);
    }
    std::vector<uint32_t> Pixels() const {
        const sdl::ArgbPixels p = PixelsOf(*surface);
        std::vector<uint32_t> all;
        for (int y = 0; y < p.height; ++y) all.insert(all.end(), p.Row(y), p.Row(y) + p.width);
        return all;
    }
};
}  // namespace

TEST(SdlRenderer, SceneBlendedIntoTheCanvasLooksAsDrawnThroughSdl) {
    sdltest::SceneFixture f;
    auto plate = std::make_shared<Material>(sdl::kPlaneMaterial);
    plate->SetColor("_Color", {0.3f, 0.8f, 0.4f, 1});
    plate->SetFloat("_Brightness", 1);
    std::vector<SceneObject*> plates;
    for (int i = 0; i < 3; ++i) {  // overlapping plates with their shadows, turned and not
        auto& o = f.world.CreateObject("Plane");
        plates.push_back(&o);
        o.SetPosition({float(i) * 1.5f - 1.5f, float(i) - 1, 0});
        o.SetLocalEuler({0, 0, 20.0f * float(i)});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.polygon = {{-2, -1.5f}, {2, -1.5f}, {2, 1.5f}, {-2, 1.5f}};
        s.material = plate;
    }
    auto& faded = f.AddSprite("Solid/Red", {0, 4, 0});  // upright: faded by the blend, not repainted
    f.AddSprite("Solid/Blue", {3.5f, -6, 0}).Object().SetLocalEuler({0, 0, 33});  // over the edge, turned
    // Upright untinted pictures with soft edges, copied at their drawn sizes once those
    // stand: blended into the canvas, over a plate and over the edge.
    Image soft(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            uint8_t* p = soft.Pixel(x, y);
            p[0] = uint8_t(20 * x), p[1] = uint8_t(20 * y), p[2] = 200;
            p[3] = uint8_t(std::clamp(300 - 45 * std::max(std::abs(2 * x - 11), std::abs(2 * y - 11)) / 2, 0, 255));
        }
    f.sprites->Add("Soft", std::move(soft));
    for (const Vec3 at : {Vec3{-1, 0, 0}, Vec3{4.2f, 2, 0}, Vec3{0, -7.5f, 0}}) f.AddSprite("Soft", at, {2.5f, 1.7f});
    SoftwareTarget blended(f.sprites, true), throughSdl(f.sprites, false);
    // A renderer that scales what it draws is left to draw it all.
    SoftwareTarget scaledBlended(f.sprites, true, 0.5f), scaledThroughSdl(f.sprites, false, 0.5f);
    for (int frame = 0; frame < 4; ++frame) {
        // The plates fade in and the last one swings: repainted and turned anew each frame.
        plate->SetColor("_Color", {0.3f, 0.8f, 0.4f, 0.4f + 0.2f * float(frame)});
        plates.back()->SetLocalEuler({0, 0, 40.0f + 9.0f * float(frame)});
        faded.color = {1, 0.9f, 1, 0.3f + 0.17f * float(frame)};
        f.world.Step();
        blended.frame->Render(f.world);
        throughSdl.frame->Render(f.world);
        ASSERT_EQ(blended.Pixels(), throughSdl.Pixels()) << "frame " << frame;
        scaledBlended.frame->Render(f.world);
        scaledThroughSdl.frame->Render(f.world);
        ASSERT_EQ(scaledBlended.Pixels(), scaledThroughSdl.Pixels()) << "frame " << frame << " scaled";
    }
}
