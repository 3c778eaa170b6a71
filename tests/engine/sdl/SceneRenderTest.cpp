/*
 * Draws whole scenes through OffscreenRenderer and checks the captured pixels: placement, draw
 * order, tint, polygons, dissolving planes, missing pictures and resizing. Most tests build a
 * SceneFixture, change an object or its material between frames and count coloured pixels, while
 * PlaneLook is tested on colours alone. The define below compiles the stb image decoder into this
 * file, so no other source linked into the same program may do so too.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>

#include "SceneFixture.h"
#include "engine/io/Log.h"
#include "engine/render/Material.h"
#include "engine/sdl/PlaneLook.h"

using namespace engine;
using namespace sdltest;

namespace {
// Makes a new material on each call, so a test can change its values between frames without
// touching another plane.
std::shared_ptr<Material> PlaneMaterial(Color colour, float brightness, float value, float edge) {
    auto m = std::make_shared<Material>(sdl::kPlaneMaterial);
    m->SetColor("_Color", colour);
    m->SetFloat("_Brightness", brightness);
    m->SetFloat("_Value", value);
    m->SetFloat("_DissSize", edge);
    return m;
}

// Sets no sprite path: the shape comes from the polygon alone, and the object stays where it was
// created until a test moves it.
SpriteRenderer& AddPolygon(SceneFixture& f, std::vector<Vec2> polygon, Color tint = {1, 1, 1, 1}) {
    auto& s = f.world.CreateObject("Plane").AddComponent<SpriteRenderer>();
    s.polygon = std::move(polygon);
    s.color = tint;
    return s;
}

const std::vector<Vec2> kSquare{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};  // 40 x 40 pixels around (45, 80)

// Strong red with clearly less blue. A white or grey pixel has equal channels and fails, so the
// plain body of a white plane is not counted.
bool IsGlow(const uint8_t* p) { return p[0] > 200 && p[2] < 0.6 * p[0]; }

// Pixels blue in one frame and not in the other.
int DifferingBlue(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 0; y < SceneFixture::kHeight; ++y)
        for (int x = 0; x < SceneFixture::kWidth; ++x) differing += IsBlue(a.Pixel(x, y)) != IsBlue(b.Pixel(x, y)) ? 1 : 0;
    return differing;
}
}  // namespace

TEST(OffscreenRenderer, DrawsASpriteWhereTheCameraPutsItAndWritesItAsPng) {
    SceneFixture f;
    f.AddSprite("Solid/Red", {2, 3, 0});  // 2 x 2 units at 10 px per unit: x 55..75, y 40..60
    const Image frame = f.Frame();
    EXPECT_EQ(Count(frame, 55, 40, 75, 60, IsRed), 400);
    // The same 400 over the whole picture means that no red lies outside the rectangle counted
    // above.
    EXPECT_EQ(CountAll(frame, IsRed), 400) << "red outside the sprite";

    const std::string path = (std::filesystem::temp_directory_path() / "sdl_tests_sprite.png").string();
    f.renderer->WritePng(path);
    int w = 0, h = 0, channels = 0;
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    // The size is asserted first because the pixel offsets below are computed from w.
    ASSERT_EQ(w, SceneFixture::kWidth);
    ASSERT_EQ(h, SceneFixture::kHeight);
    // Four channels were requested, so a pixel takes 4 bytes; column 65, row 50 is the centre of
    // the sprite.
    EXPECT_TRUE(IsRed(png + (50 * w + 65) * 4));
    EXPECT_TRUE(IsBlack(png + (50 * w + 30) * 4));
    // The decoded buffer belongs to stb and has to be released through it.
    stbi_image_free(png);
    std::filesystem::remove(path);
}

TEST(OffscreenRenderer, FollowsTheCameraAndTheWorldTransform) {
    SceneFixture f;
    // Camera and parent both move 10 units to the right, so the bar still lands in the middle of
    // the picture.
    f.camera->Object().SetPosition({10, 0, -10});
    auto& parent = f.world.CreateObject("Parent");
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    parent.SetLocalEuler({0, 0, 90});
    auto& bar = f.world.CreateObject("Bar", &parent);
    bar.SetLocalPosition({0, 0, 0});
    auto& s = bar.AddComponent<SpriteRenderer>();
    s.sprite = "Solid/Red";
    s.size = {2, 0.5f};  // turned upright and doubled: 1 unit wide, 4 tall
    const Image frame = f.Frame();
    // The bar covers columns 40 to 50 and rows 60 to 100. Counting one pixel further in avoids its
    // edges: 8 x 38 = 304 pixels, of which a few may be missing.
    EXPECT_GT(Count(frame, 41, 61, 49, 99, IsRed), 8 * 38 - 10);
    EXPECT_EQ(Count(frame, 0, 0, 90, 55, IsRed), 0);
    // A bar that was doubled but not turned would span columns 25 to 65 and show up here.
    EXPECT_EQ(Count(frame, 55, 0, 90, 160, IsRed), 0);
}

TEST(OffscreenRenderer, DrawOrderIsSortingOrderThenFartherZThenCreation) {
    struct Case {
        const char* name;
        int redOrder, blueOrder;
        float redZ, blueZ;
        bool redOnTop;
    };
    const Case cases[] = {
        {"higher order covers although created first", 1, 0, 0, 0, true},
        {"lower order stays below although created later", 0, -1, 0, 0, true},
        {"same order: the nearer (smaller z) covers", 0, 0, -1, 1, true},
        {"same order: the farther is covered", 0, 0, 1, -1, false},
        {"same order and z: the later created covers", 0, 0, 0, 0, false},
    };
    // A fresh scene for each case, with red always created before blue; the last case depends on
    // that order.
    for (const Case& c : cases) {
        SceneFixture f;
        f.AddSprite("Solid/Red", {0, 0, c.redZ}, {2, 2}, c.redOrder);
        f.AddSprite("Solid/Blue", {0, 0, c.blueZ}, {2, 2}, c.blueOrder);
        const Image frame = f.Frame();
        EXPECT_EQ(IsRed(frame.Pixel(45, 80)), c.redOnTop) << c.name;
        // Checked as well as red, so a pixel showing neither sprite fails.
        EXPECT_EQ(IsBlue(frame.Pixel(45, 80)), !c.redOnTop) << c.name;
    }
}

TEST(OffscreenRenderer, TintAlphaFadesAndZeroDrawsNothing) {
    SceneFixture f;
    auto& sprite = f.AddSprite("Solid/White", {0, 0, 0});
    sprite.color = {1, 0, 0, 0};
    EXPECT_EQ(CountAll(f.Frame(), IsLit), 0);
    sprite.color = {1, 0, 0, 0.5f};
    const Image faded = f.Frame();
    // Half opacity over black: 0.5 x 255 is about 128.
    EXPECT_NEAR(faded.Pixel(45, 80)[0], 128, 8);
    EXPECT_LT(faded.Pixel(45, 80)[1], 8);
    // Fading frame by frame, then resting at an opacity: every frame shows the
    // opacity of that frame.
    for (float alpha : {0.2f, 0.4f, 0.6f, 0.8f, 0.3f, 0.3f, 0.3f, 1.0f, 1.0f}) {
        sprite.color = {1, 0, 0, alpha};
        // The list rises, drops from 0.8 to 0.3 and repeats values, so both changing and resting
        // opacities are covered; 0.3 should give about 76.
        EXPECT_NEAR(f.Frame().Pixel(45, 80)[0], alpha * 255, 8) << alpha;
    }
    sprite.Object().SetActive(false);
    // Back to opaque white, so that the inactive object is the one reason left for a dark frame.
    sprite.color = {1, 1, 1, 1};
    EXPECT_EQ(CountAll(f.Frame(), IsLit), 0) << "an inactive object drew";
}

TEST(OffscreenRenderer, FillsConcavePolygons) {
    SceneFixture f;
    // An L: the square's top-right quarter is cut away.
    AddPolygon(f, {{-2, -2}, {2, -2}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}}, {0, 0, 1, 1});
    const Image frame = f.Frame();
    // The bottom half is 40 x 20 = 800 pixels and the quarter below 20 x 20 = 400; the limits
    // leave about 5% for soft edges.
    EXPECT_GT(Count(frame, 25, 80, 65, 100, IsBlue), 760);  // bottom half
    EXPECT_GT(Count(frame, 25, 60, 45, 80, IsBlue), 380);   // top-left quarter
    EXPECT_EQ(Count(frame, 47, 60, 65, 78, IsBlue), 0);     // the notch
}

TEST(OffscreenRenderer, TurningPolygonIsDrawnAtItsAngleEveryFrame) {
    // An L swinging a few degrees a frame looks, frame by frame, like the L standing at that angle.
    const std::vector<Vec2> l{{-2, -2}, {2, -2}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}};
    // This scene keeps its renderer through all the angles, while the one it is compared with is
    // built anew each time and carries nothing over from earlier frames.
    SceneFixture swinging;
    auto& plate = AddPolygon(swinging, l, {0, 0, 1, 1});
    // 7.5 is exact in a float, so the loop really ends on 90 degrees, which the checks after it
    // need.
    for (float degrees = 0; degrees <= 90; degrees += 7.5f) {
        plate.Object().SetLocalEuler({0, 0, degrees});
        const Image frame = swinging.Frame();
        SceneFixture still;
        AddPolygon(still, l, {0, 0, 1, 1}).Object().SetLocalEuler({0, 0, degrees});
        EXPECT_LT(DifferingBlue(frame, still.Frame()), 12) << degrees << " degrees";
    }
    // At 90 degrees counter-clockwise the notch has moved from the top right to the top left.
    const Image turned = swinging.Frame();
    EXPECT_EQ(Count(turned, 27, 62, 43, 78, IsBlue), 0);
    // The block is 16 x 16 = 256 pixels, so nearly all of it must be blue.
    EXPECT_GT(Count(turned, 47, 62, 63, 78, IsBlue), 250);
    // Creeping by far less than a pixel a frame, it still ends up drawn at its angle.
    for (int frame = 1; frame <= 300; ++frame) {
        // The farthest corner is about 28 pixels from the centre, so 0.05 degrees moves it by
        // roughly 0.025 pixels. After 300 frames that adds up to 15 degrees, too much for a stale
        // picture to pass.
        plate.Object().SetLocalEuler({0, 0, 90 + 0.05f * float(frame)});
        swinging.Frame();
    }
    SceneFixture still;
    AddPolygon(still, l, {0, 0, 1, 1}).Object().SetLocalEuler({0, 0, 105});
    EXPECT_LT(DifferingBlue(swinging.Frame(), still.Frame()), 12) << "after creeping 15 degrees";
}

TEST(OffscreenRenderer, DissolvingPlaneLosesPixelsFromNoiseAndGlowsAtTheFront) {
    SceneFixture f;
    auto& plane = AddPolygon(f, kSquare);
    // Brightness is scaled by 0.75 in the plane's look, so 1 / 0.75 shows the white as it is; a
    // value of 0 leaves the plane whole.
    plane.material = PlaneMaterial({1, 1, 1, 1}, 1 / 0.75f, 0, 0.1f);
    const int whole = CountAll(f.Frame(), IsLit);
    // The square has 40 x 40 = 1600 pixels. The fractions below are taken from this count, so the
    // test stops if it is too small.
    ASSERT_GT(whole, 1500);

    // The material is changed in place; the next frame has to pick up the new value.
    plane.material->SetFloat("_Value", 0.5f);
    const Image half = f.Frame();
    const int left = CountAll(half, IsLit);
    // Noise does not remove exactly half, so anything between 30% and 70% passes.
    EXPECT_GT(left, whole * 3 / 10);
    EXPECT_LT(left, whole * 7 / 10);
    EXPECT_GT(CountAll(half, IsGlow), 20) << "no lit edge along the dissolve front";

    // Fully dissolved, not even the glowing edge may remain.
    plane.material->SetFloat("_Value", 1);
    EXPECT_EQ(CountAll(f.Frame(), IsLit), 0);
}

TEST(PlaneLook, BrightnessScalesTheColourSoThePaletteShowsAsItIs) {
    const Color pastel{0xA4 / 255.0f, 0xDB / 255.0f, 0xD3 / 255.0f, 1};
    struct Case {
        float brightness;
        Color expected;
    };
    // The expected colour is the pastel times brightness times 0.75, so 1.33 gives 0.9975. At 2.0
    // the factor is 1.5: green 0.859 and blue 0.827 pass 1 and are clamped, while red reaches
    // about 0.965.
    const Case cases[] = {
        {1.33f, {pastel.r * 0.9975f, pastel.g * 0.9975f, pastel.b * 0.9975f, 1}},  // at rest
        {0, {0, 0, 0, 1}},                                                         // covered, before a fade-in
        {2.0f, {std::min(1.0f, pastel.r * 1.5f), 1, 1, 1}},                        // clamped, never past white
    };
    for (const Case& c : cases) {
        auto m = PlaneMaterial(pastel, c.brightness, 0, 0);
        const Color body = sdl::LookOf({1, 1, 1, 1}, m.get()).body;
        EXPECT_NEAR(body.r, c.expected.r, 1e-3f) << c.brightness;
        EXPECT_NEAR(body.g, c.expected.g, 1e-3f) << c.brightness;
        EXPECT_NEAR(body.b, c.expected.b, 1e-3f) << c.brightness;
    }
    // A material of another name is not read as a plane: its brightness of 0 is ignored and the
    // tint comes back unchanged.
    Material other("Material/Other");
    other.SetFloat("_Brightness", 0);
    EXPECT_EQ(sdl::LookOf({0.5f, 0.5f, 0.5f, 1}, &other).body, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(OffscreenRenderer, MissingPictureIsLoggedOnceAndDrawsNothing) {
    SceneFixture f;
    // Capturing starts before the first frame, when the message is expected.
    LogCapture log;
    f.AddSprite("Texture/Nowhere", {0, 0, 0});
    f.Frame();
    // A second frame, because a message repeated per frame would then be counted twice.
    const Image frame = f.Frame();
    EXPECT_EQ(CountAll(frame, IsLit), 0);
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& l) { return l.find("Texture/Nowhere") != std::string::npos; }),
              1);
}

TEST(OffscreenRenderer, PictureDrawnAtAnotherSizeLooksTheSameStretchedOrResampled) {
    // The first frame at a new size stretches the picture; later ones copy it resampled
    // once. Both show it the same way up, in the same place, at the same size.
    SceneFixture f;
    // Red on top and blue below, so a flipped picture cannot pass.
    Image halves(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SolidSprites::Paint(halves.Pixel(x, y), y < 4 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
    f.sprites->Add("Halves", std::move(halves));
    f.AddSprite("Halves", {2, 3, 0}, {2.3f, 2.3f});  // 23 x 23 pixels around (65, 50)
    const Image stretched = f.Frame();
    // Not captured for checking; it lets the picture rest at its new size for a frame before the
    // next one is examined.
    f.Frame();
    const Image resampled = f.Frame();
    for (const Image* frame : {&stretched, &resampled}) {
        // The sprite spans about rows 38.5 to 61.5. Row 50, where the colours meet, is left out of
        // both counts, leaving about 11 rows of 23 pixels for each colour.
        EXPECT_NEAR(Count(*frame, 53, 38, 77, 50, IsRed), 23 * 11, 30);
        EXPECT_NEAR(Count(*frame, 53, 51, 77, 63, IsBlue), 23 * 11, 30);
        EXPECT_EQ(Count(*frame, 53, 51, 77, 63, IsRed), 0) << "turned upside down";
        EXPECT_NEAR(CountAll(*frame, IsRed) + CountAll(*frame, IsBlue), 23 * 23, 50);
    }
}
