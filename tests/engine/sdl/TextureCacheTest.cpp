#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "SceneFixture.h"
#include "UiFixture.h"
#include "engine/sdl/TextureCache.h"

using namespace engine;
using namespace sdltest;

namespace {
// Stripes three pixels wide, red and blue: stretched and resampled they differ.
Image Stripes(int size) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            SolidSprites::Paint(image.Pixel(x, y), (x / 3) % 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
    return image;
}

struct SoftwareTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};
}  // namespace

// Three pictures each above the frame's share of resampling: the first is resampled
// in the second frame it is asked for, the others wait a frame each, and the cache
// says while one waits.
TEST(TextureCache, ResamplesAFramesShareOfPicturesAndTheRestInTheFramesAfter) {
    SoftwareTarget target;
    auto sprites = std::make_shared<SolidSprites>();
    sprites->Add("Stripes", Stripes(512));
    sdl::TextureCache cache(target.renderer, sprites);
    sdl::TextureCache::Entry& entry = *cache.Find("Stripes");
    const int sizes[] = {240, 235, 230};
    static_assert(230 * 230 > sdl::TextureCache::kResamplePixelsPerFrame);

    for (int size : sizes) EXPECT_EQ(cache.Exact(entry, size, size), nullptr) << "the first frame stretches";
    EXPECT_FALSE(cache.Resampling());
    cache.EndFrame();
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cache.Exact(entry, sizes[i], sizes[i]) != nullptr, i <= frame)
                << "frame " << frame << ", size " << sizes[i];
        EXPECT_EQ(cache.Resampling(), frame < 2) << frame;
        cache.EndFrame();
    }
}

// Steps are kept as a picture only once every picture in them is resampled: a picture
// taken while one was still stretched would show it stretched for as long as the
// menu stands still.
TEST(TextureCache, AKeptFrameAtRestLooksAsOneDrawnAnewOnceEveryPictureIsResampled) {
    auto sprites = std::make_shared<SolidSprites>();
    sprites->Add("Stripes", Stripes(512));
    // A panel that shows, over a screen at rest, pictures some 230 pixels wide (the
    // canvas is at a quarter of 270 x 480 pixels).
    auto build = [&](World& world) -> SceneObject& {
        SceneObject& canvas = AddCanvas(world);
        world.CreateObject("Main Camera").AddComponent<Camera>();
        AddElement<UIImage>(world, canvas, "Backdrop", {0, 0}, {1080, 1920}).color = {0.2f, 0.6f, 0.2f, 1};
        SceneObject& panel = world.CreateObject("Panel", &canvas);
        panel.AddComponent<RectTransform>();
        for (float size : {960.f, 940.f, 920.f, 900.f})
            AddElement<UIImage>(world, panel, "Image", {0, 0}, {size, size}).sprite = "Stripes";
        panel.SetActive(false);
        return panel;
    };
    World kept, anew;
    SceneObject* panels[] = {&build(kept), &build(anew)};
    sdl::OffscreenRenderer keeping(270, 480, {sprites});
    sdl::OffscreenRenderer drawing(270, 480, {sprites, sdl::FontSettings::FromEnvironment(), false});
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == 30)
            for (SceneObject* panel : panels) panel->SetActive(true);
        keeping.Render(kept);
        drawing.Render(anew);
    }
    const Image a = keeping.Capture(), b = drawing.Capture();
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) differing += !std::equal(a.Pixel(x, y), a.Pixel(x, y) + 3, b.Pixel(x, y));
    EXPECT_EQ(differing, 0);
}
