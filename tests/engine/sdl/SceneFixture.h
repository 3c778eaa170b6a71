/*
 * Builds a small world whose frames can be read back pixel by pixel. SolidSprites keeps pictures
 * in memory and serves them to an OffscreenRenderer; SceneFixture connects that renderer and a
 * camera to the world. A test adds objects, calls Frame to step the world and capture the result,
 * then counts pixels with Count and a colour test such as IsRed.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/sdl/OffscreenRenderer.h"

namespace sdltest {

// Pictures of one colour each, by path: "Solid/Red" and the like.
class SolidSprites : public engine::SpriteSource {
public:
    // Fills a square picture with one colour and passes it to the overload below, without a slice
    // border.
    void Add(const std::string& path, engine::Color c, int size = 8) {
        engine::Image image(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) Paint(image.Pixel(x, y), c);
        Add(path, std::move(image));
    }
    void Add(const std::string& path, engine::Image image, int sliceBorder = 0) {
        // Adding a path again replaces its entry; a picture already handed out lives on through
        // its shared pointer.
        pictures[path] = {std::make_shared<const engine::Image>(std::move(image)), sliceBorder};
    }
    // Channels must lie in 0 to 1, as nothing is clamped here. Fractions are cut off, so 0.5
    // becomes 127.
    static void Paint(uint8_t* p, engine::Color c) {
        p[0] = uint8_t(c.r * 255);
        p[1] = uint8_t(c.g * 255);
        p[2] = uint8_t(c.b * 255);
        p[3] = uint8_t(c.a * 255);
    }
    // An unknown path gives null, which is how a test gets a missing picture.
    std::shared_ptr<const engine::Image> Sprite(const std::string& path) override {
        auto it = pictures.find(path);
        return it == pictures.end() ? nullptr : it->second.first;
    }
    int SliceBorder(const std::string& path) override {
        auto it = pictures.find(path);
        return it == pictures.end() ? 0 : it->second.second;
    }

private:
    // The int beside the picture is its slice border.
    std::map<std::string, std::pair<std::shared_ptr<const engine::Image>, int>> pictures;
};

// A world drawn into a picture (90 x 160 unless told) by a camera at the origin
// showing 16 units of height: at 90 x 160, 10 pixels per unit and world (0, 0) at
// pixel (45, 80), y up.
struct SceneFixture {
    static constexpr int kWidth = 90, kHeight = 160;

    engine::World world;
    // Must stay declared before the renderer: members are initialised in this order, and the
    // renderer's construction reads it.
    std::shared_ptr<SolidSprites> sprites = std::make_shared<SolidSprites>();
    std::shared_ptr<engine::sdl::OffscreenRenderer> renderer;
    engine::Camera* camera = nullptr;

    explicit SceneFixture(int width = kWidth, int height = kHeight)
        : renderer(
              std::make_shared<engine::sdl::OffscreenRenderer>(width, height, engine::sdl::RenderServices{sprites})) {
        sprites->Add("Solid/Red", {1, 0, 0, 1});
        sprites->Add("Solid/Blue", {0, 0, 1, 1});
        sprites->Add("Solid/White", {1, 1, 1, 1});
        camera = &world.CreateObject("Main Camera").AddComponent<engine::Camera>();
        // Opaque black, so that IsLit finds what was drawn and not the background.
        camera->background = {0, 0, 0, 1};
        world.SetRenderer(renderer);
        world.SetScreenSize({float(width), float(height)});
    }

    // Creates an object named after the path and returns its sprite, so a test can change the tint
    // or reach the object later. The path is not checked here.
    engine::SpriteRenderer& AddSprite(const std::string& path, engine::Vec3 position, engine::Vec2 size = {2, 2},
                                      int sortingOrder = 0) {
        auto& o = world.CreateObject(path);
        o.SetPosition(position);
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.sprite = path;
        s.size = size;
        s.sortingOrder = sortingOrder;
        return s;
    }

    // Advances the world by one step before capturing, so two calls in a row show two successive
    // frames.
    engine::Image Frame() {
        world.Step();
        return renderer->Capture();
    }
};

using PixelTest = std::function<bool(const uint8_t*)>;

// The gaps between the limits leave blended pixels out: half-faded red (127, 0, 0) is lit but does
// not count as red.
inline bool IsRed(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
inline bool IsBlue(const uint8_t* p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; }
inline bool IsBlack(const uint8_t* p) { return p[0] < 20 && p[1] < 20 && p[2] < 20; }
// A pixel cannot be both black and lit: black allows at most 19 per channel, a sum of 57.
inline bool IsLit(const uint8_t* p) { return p[0] + p[1] + p[2] > 60; }

// Pixels in [x0, x1) x [y0, y1) that pass the test.
inline int Count(const engine::Image& image, int x0, int y0, int x1, int y1, const PixelTest& test) {
    // Nothing is clipped, so the rectangle must lie inside the image.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(image.Pixel(x, y));
    return n;
}

inline int CountAll(const engine::Image& image, const PixelTest& test) {
    return Count(image, 0, 0, image.width, image.height, test);
}

}  // namespace sdltest
