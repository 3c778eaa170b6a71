/*
 * Renders small interface scenes off screen and checks them by reading pixels or counting those of
 * one colour. Most tests build a world with a canvas, add elements in reference pixels and ask for
 * a frame; the window tests step and render separately, because they are about what is drawn
 * between the two. Counts leave some slack for rounded corners and soft edges, while checks for
 * stray colour outside an element allow none beyond a narrow margin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "SceneFixture.h"
#include "UiFixture.h"
#include "engine/io/Log.h"
#include "engine/sdl/Font.h"
#include "engine/ui/WindowOpenAnimation.h"

using namespace engine;
using namespace sdltest;

namespace {
// 270 x 480 pixels: the canvas scale is 1/4 and the canvas centre is pixel (135, 240).
// A 400 x 400 element at the centre covers pixels 85..185 by 190..290.
struct InterfaceFixture : SceneFixture {
    SceneObject& canvas;
    // The base comes first because the canvas is created inside its world.
    InterfaceFixture() : SceneFixture(270, 480), canvas(AddCanvas(world)) {}

    // Offsets run from the parent's centre with y upwards, while pixel rows count downwards.
    // Without a parent the image goes straight onto the canvas.
    UIImage& Plain(Color c, Vec2 offset = {0, 0}, Vec2 size = {400, 400}, SceneObject* parent = nullptr) {
        auto& image = AddElement<UIImage>(world, parent ? *parent : canvas, "Image", offset, size);
        image.color = c;
        return image;
    }
};

bool FontsInstalled() {
    const sdl::FontSettings s = sdl::FontSettings::FromEnvironment();
    return std::filesystem::exists(s.latinPath) && std::filesystem::exists(s.cjkPath);
}
}  // namespace

TEST(InterfaceRender, PlainImageIsARoundedRectangleOfItsColour) {
    InterfaceFixture f;
    f.Plain({1, 0, 0, 1});
    const Image frame = f.Frame();
    EXPECT_GT(Count(frame, 85, 190, 185, 290, IsRed), 100 * 100 - 60);
    EXPECT_FALSE(IsRed(frame.Pixel(85, 190))) << "square corner";
    // The counted box is one pixel larger on each side to allow for a soft edge; equal counts mean
    // there is no red anywhere else.
    EXPECT_EQ(CountAll(frame, IsRed), Count(frame, 84, 189, 186, 291, IsRed)) << "red outside the rectangle";
}

TEST(InterfaceRender, FillAmountShowsTheLeftPart) {
    InterfaceFixture f;
    f.Plain({0, 0, 1, 1}).fillAmount = 0.25f;
    const Image frame = f.Frame();
    // A quarter of 100 pixels is 25, so the fill ends at x 110. The columns from 112 on leave room
    // for its soft edge.
    EXPECT_GT(Count(frame, 88, 200, 110, 280, IsBlue), 22 * 80 - 10);
    EXPECT_EQ(Count(frame, 112, 190, 186, 291, IsBlue), 0);
}

TEST(InterfaceRender, CanvasOrderAndGroupAlphaDecideWhatShows) {
    InterfaceFixture f;
    auto& over = AddCanvas(f.world, 5);
    f.Plain({0, 0, 1, 1}, {0, 0}, {400, 400}, &over);  // created first, drawn last
    f.Plain({1, 0, 0, 1});
    EXPECT_TRUE(IsBlue(f.Frame().Pixel(135, 240)));
    // Alpha 0 on the upper canvas hides the image inside it, so the red one below shows in the
    // next frame.
    over.AddComponent<CanvasGroup>().alpha = 0;
    EXPECT_TRUE(IsRed(f.Frame().Pixel(135, 240)));
}

TEST(InterfaceRender, NineSliceKeepsItsBorderWhileTheMiddleStretches) {
    InterfaceFixture f;
    // 64 x 64: a red border 16 pixels wide around blue. A sprite pixel is a reference pixel.
    Image panel(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool border = x < 16 || y < 16 || x >= 48 || y >= 48;
            SolidSprites::Paint(panel.Pixel(x, y), border ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
        }
    f.sprites->Add("Panel", std::move(panel), 16);
    // 800 x 400 reference pixels: 200 x 100 on the screen, x 35..235, y 190..290; the border 4 pixels.
    f.Plain({1, 1, 1, 1}, {0, 0}, {800, 400}).sprite = "Panel";
    const Image frame = f.Frame();
    for (int y : {200, 240, 280}) {
        // The side borders cover x 35..39 and 231..235, and the inner probes at 41 and 228 lie
        // just past them. Stretching the whole picture instead would make each side border 16 / 64
        // * 200 = 50 pixels wide and turn those probes red.
        EXPECT_TRUE(IsRed(frame.Pixel(36, y))) << y;
        EXPECT_TRUE(IsRed(frame.Pixel(233, y))) << y;
        EXPECT_TRUE(IsBlue(frame.Pixel(41, y))) << "the border stretched, at row " << y;
        EXPECT_TRUE(IsBlue(frame.Pixel(228, y))) << y;
    }
}

TEST(InterfaceRender, NineSlicePiecesMeetWithoutAGapAtFractionalEdges) {
    // An all-blue sliced panel: any pixel inside it that is not blue is a gap between pieces.
    Image panel(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) SolidSprites::Paint(panel.Pixel(x, y), Color{0, 0, 1, 1});
    // Offsets and sizes in reference pixels, a quarter of a screen pixel each: the
    // panel's edges and its slice lines land at every fraction of a pixel.
    const Vec2 places[][2] = {{{0, 0}, {800, 400}}, {{2, 1}, {803, 405}}, {{-3, 2}, {806, 411}}, {{1, -1}, {809, 397}}};
    for (const auto& [offset, size] : places) {
        InterfaceFixture f;
        // The picture is copied because every place builds a fresh fixture and needs it again.
        f.sprites->Add("Panel", Image(panel), 22);
        f.Plain({1, 1, 1, 1}, offset, size).sprite = "Panel";
        const Image frame = f.Frame();
        // For offset (2, 1) and size (803, 405) the corner is x 135 + (2 - 401.5) / 4 = 35.125 and
        // y 240 - (1 + 202.5) / 4 = 189.125.
        const Vec2 topLeft = {135 + (offset.x - size.x / 2) / 4, 240 - (offset.y + size.y / 2) / 4};
        // Two pixels are left out along each side, so that a blended outer edge is not taken for a
        // gap.
        const int x0 = int(topLeft.x) + 2, y0 = int(topLeft.y) + 2;
        const int x1 = int(topLeft.x + size.x / 4) - 2, y1 = int(topLeft.y + size.y / 4) - 2;
        EXPECT_EQ(Count(frame, x0, y0, x1, y1, IsBlue), (x1 - x0) * (y1 - y0)) << offset.x << ", " << offset.y;
    }
}

TEST(InterfaceRender, ScrollListClipsChildrenToItsRectangle) {
    InterfaceFixture f;
    auto& list = AddElement<UIScrollContent>(f.world, f.canvas, "List", {0, 0}, {400, 400});
    // Both children have the same offset, so it is the list that stacks them. Each is 75 screen
    // pixels tall: the first fills rows 190..265, and the second starts at 265 and is cut at 290,
    // where the list ends.
    f.Plain({1, 0, 0, 1}, {0, 0}, {400, 300}, &list.Object());
    f.Plain({0, 0, 1, 1}, {0, 0}, {400, 300}, &list.Object());  // stacked below: half of it outside
    const Image frame = f.Frame();
    EXPECT_GT(Count(frame, 85, 190, 185, 265, IsRed), 100 * 75 - 60);
    EXPECT_GT(Count(frame, 85, 266, 185, 290, IsBlue), 100 * 24 - 60);
    EXPECT_EQ(Count(frame, 0, 291, 270, 480, IsBlue), 0) << "drawn outside the list";
}

TEST(InterfaceRender, HeldButtonDarkensUntilReleased) {
    InterfaceFixture f;
    auto& image = f.Plain({1, 1, 1, 1});
    image.Object().AddComponent<UIButton>();
    const int normal = f.Frame().Pixel(135, 240)[0];
    // The queued press takes effect within the next Frame call, so each reading below shows the
    // state after the event before it.
    f.world.GetInput().Queue({Input::PointerEvent::Kind::Down, {135, 240}});
    const int held = f.Frame().Pixel(135, 240)[0];
    f.world.GetInput().Queue({Input::PointerEvent::Kind::Up, {135, 240}});
    const int released = f.Frame().Pixel(135, 240)[0];
    EXPECT_LT(held, normal - 30);
    EXPECT_EQ(released, normal);
}

TEST(InterfaceRender, TextDrawsInItsRectangleInBothScripts) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core or fonts-wqy-microhei missing";
    for (const char* words : {"Level 12", "关卡完成", "Next 下一关"}) {
        InterfaceFixture f;
        auto& text = AddElement<UIText>(f.world, f.canvas, "Text", {0, 0}, {800, 200});  // x 35..235, y 215..265
        text.text = words;
        text.fontSize = 96;
        text.color = {1, 1, 1, 1};
        const Image frame = f.Frame();
        EXPECT_GT(Count(frame, 35, 215, 235, 265, IsLit), 80) << words;
        // If all lit pixels on the screen number the same as those in the rectangle, no glyph has
        // spilled out.
        EXPECT_EQ(CountAll(frame, IsLit), Count(frame, 35, 215, 235, 265, IsLit)) << words << ": ink outside";
    }
}

TEST(InterfaceRender, MissingFontDrawsNothingAndSaysSoOnce) {
    setenv("SCREWPUZZLE_FONT_LATIN", "/nonexistent/latin.ttf", 1);
    setenv("SCREWPUZZLE_FONT_CJK", "/nonexistent/cjk.ttc", 1);
    // Capturing starts before the fixture exists, so a message logged while the renderer is being
    // built is caught too.
    LogCapture log;
    InterfaceFixture f;
    // The paths have been read by the time the fixture is built, so the variables can be cleared
    // here and do not reach later tests.
    unsetenv("SCREWPUZZLE_FONT_LATIN");
    unsetenv("SCREWPUZZLE_FONT_CJK");
    auto& text = AddElement<UIText>(f.world, f.canvas, "Text", {0, 0}, {800, 200});
    text.text = "Level 1";
    f.Frame();
    // This is the second frame drawn without the font, and the message must still have been logged
    // only once.
    EXPECT_EQ(CountAll(f.Frame(), IsLit), 0);
    const auto& lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("/nonexistent/latin.ttf") != std::string::npos; }),
              1);
}

TEST(InterfaceRender, WindowOpenedAfterTheFrameStepsIsNotShownFullFirst) {
    InterfaceFixture f;
    auto& win = f.world.CreateObject("Win_Success", &f.canvas);
    auto& window = f.Plain({1, 0, 0, 1}, {0, 0}, {400, 400}, &win);
    window.Object().AddComponent<WindowOpenAnimation>();
    // Thirty frames are enough for the opening to finish, so the window stands at full size before
    // it is hidden.
    f.world.RunFrames(30);
    EXPECT_TRUE(IsRed(f.renderer->Capture().Pixel(135, 240))) << "never opened";
    win.SetActive(false);
    f.world.RunFrames(3);
    // Opened the way a timed sequence opens it: after the frame steps, before the drawing.
    win.SetActive(true);
    // Renders without a step, so the animation gets no frame update between activation and
    // drawing. The full-size state left from the first opening must not show here.
    f.renderer->Render(f.world);
    EXPECT_FALSE(IsRed(f.renderer->Capture().Pixel(135, 240))) << "shown at full size before opening";
    f.world.RunFrames(30);
    EXPECT_TRUE(IsRed(f.renderer->Capture().Pixel(135, 240)));
}

TEST(InterfaceRender, WindowFirstOpenedAfterTheFrameStepsFadesInFromTheNextFrame) {
    InterfaceFixture f;
    auto& win = f.world.CreateObject("Win_Success", &f.canvas);
    // Hidden before the animation is added, so the activation further down is its first; the test
    // above covers a reopening.
    win.SetActive(false);
    auto& window = f.Plain({1, 0, 0, 1}, {0, 0}, {400, 400}, &win);
    window.Object().AddComponent<WindowOpenAnimation>();
    f.world.RunFrames(3);
    win.SetActive(true);
    f.renderer->Render(f.world);
    EXPECT_FLOAT_EQ(ui::GroupAlpha(window.Object()), 0) << "drawn as it opens";
    f.world.Step();
    EXPECT_GT(ui::GroupAlpha(window.Object()), 0) << "the next frame shows it fading in";
}

TEST(InterfaceRender, AWholeScreenShadeDimsEveryPixelAndFollowsItsColour) {
    InterfaceFixture f;
    f.Plain({1, 1, 1, 1}, {0, 0}, {400, 400});
    // 1080 x 1920 reference pixels at a scale of 1/4 are exactly the 270 x 480 screen.
    auto& shade = f.Plain({0, 0, 0, 0.5f}, {0, 0}, {1080, 1920});
    for (float alpha : {0.5f, 0.25f}) {
        shade.color = {0, 0, 0, alpha};
        const Image frame = f.Frame();
        // Black at alpha 0.5 over white leaves 127.5, rounded to 128; at 0.25 it leaves 191.
        const int expected = int(std::lround(255 * (1 - alpha)));
        EXPECT_NEAR(frame.Pixel(135, 240)[0], expected, 3) << alpha << ": white under the shade";
        EXPECT_NEAR(frame.Pixel(135, 240)[2], expected, 3) << alpha;
    }
    // The same element turns opaque and blue, so a picture kept from the earlier colour would
    // show. The corners also prove that a whole-screen shade is not rounded off like smaller
    // images.
    shade.color = {0, 0, 1, 1};
    const Image frame = f.Frame();
    for (auto [x, y] : {std::pair{0, 0}, {269, 0}, {0, 479}, {269, 479}, {135, 240}})
        EXPECT_TRUE(IsBlue(frame.Pixel(x, y))) << "an opaque shade of a new colour reaches the corner " << x << "," << y;
}

namespace {
// Pictures its renderer is told to ask for again until they have been asked for
// ahead a number of times, as if made off the frame's thread meanwhile.
class SlowSprites : public SolidSprites {
public:
    std::map<std::string, int> asksAhead;
    std::vector<std::string> fetched;
    // The count is compared before it drops: starting from 2, the first two asks answer false and
    // the third true. It then goes below zero, so the picture stays ready. A path not in the map
    // starts at 0 and is ready at once.
    bool Prepare(const std::string& path) override { return asksAhead[path]-- <= 0; }
    std::shared_ptr<const Image> Sprite(const std::string& path) override {
        // Noted in order, so the test can tell which frame fetched which picture.
        fetched.push_back(path);
        return SolidSprites::Sprite(path);
    }
};
}  // namespace

TEST(InterfaceRender, PicturesMadeAheadAreWaitedForOverFramesNotWithin) {
    World world;
    auto slow = std::make_shared<SlowSprites>();
    slow->Add("Solid/Red", {1, 0, 0, 1});
    slow->Add("Solid/Blue", {0, 0, 1, 1});
    slow->asksAhead = {{"Solid/Red", 2}, {"Solid/Blue", 0}};
    auto& preload = AddCanvas(world).AddComponent<UIPreload>();
    preload.sprites = {"Solid/Red", "Solid/Blue"};
    sdl::OffscreenRenderer renderer(270, 480, {slow});
    for (int frame = 0; frame < 2; ++frame) {
        renderer.Render(world);
        EXPECT_EQ(preload.preloaded, 0u) << frame;
        EXPECT_TRUE(slow->fetched.empty()) << "fetched before it was made, frame " << frame;
    }
    // The third ask finds red ready. Blue was ready from the start, but it waits for the next
    // frame, because pictures are taken in list order and one at a time.
    renderer.Render(world);
    EXPECT_EQ(slow->fetched, std::vector<std::string>{"Solid/Red"}) << "one a frame";
    renderer.Render(world);
    EXPECT_EQ(slow->fetched, (std::vector<std::string>{"Solid/Red", "Solid/Blue"}));
    renderer.Render(world);
    EXPECT_EQ(preload.preloaded, 2u);
}
