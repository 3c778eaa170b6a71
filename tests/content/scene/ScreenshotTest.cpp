// A headless picture of the level-1 start shows the scene: its nine screws are
// found in the pixels, each where the camera puts it, in its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "../../board/PlayHarness.h"
#include "board/GameCtrl.h"
#include "board/ScrewData.h"
#include "content/art/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/sdl/OffscreenRenderer.h"

namespace {
enum class Hue { None, Red, Green, Blue };

// Saturated, fairly bright pixels only: the pastel plates and the grey background never count.
Hue Classify(const uint8_t* p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi < 0.3f || (hi - lo) / hi < 0.45f) return Hue::None;
    if (hi == r && r - std::max(g, b) > 0.2f) return Hue::Red;
    if (hi == g && g - std::max(r, b) > 0.1f) return Hue::Green;
    if (hi == b && b - std::max(r, g) > 0.1f) return Hue::Blue;
    return Hue::None;
}

struct Blob {
    Hue hue;
    int area = 0;
    float x = 0, y = 0;
};

// Connected areas of one hue inside a band of rows.
std::vector<Blob> FindBlobs(const engine::Image& image, int top, int bottom) {
    std::vector<int> seen(size_t(image.width * image.height), 0);
    std::vector<Blob> blobs;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Hue hue = Classify(image.Pixel(x, y));
            if (hue == Hue::None || seen[size_t(y * image.width + x)]) continue;
            Blob blob{hue};
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[size_t(y * image.width + x)] = 1;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                ++blob.area;
                blob.x += float(cx);
                blob.y += float(cy);
                for (auto [dx, dy] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < top || nx >= image.width || ny >= bottom) continue;
                    int& mark = seen[size_t(ny * image.width + nx)];
                    if (mark || Classify(image.Pixel(nx, ny)) != hue) continue;
                    mark = 1;
                    stack.push_back({nx, ny});
                }
            }
            blob.x /= float(blob.area);
            blob.y /= float(blob.area);
            if (blob.area >= 80) blobs.push_back(blob);
        }
    return blobs;
}
}  // namespace

TEST(Screenshot, TheLevelOneStartShowsItsNineScrewsWhereTheyStand) {
    BoardRun run(std::string(SCREW_TEST_DIR) + "/../data/levels/1.json", 1);
    run.Do("wait 1");
    engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
    engine::World& world = run.World();
    renderer.Render(world);
    const engine::Image picture = renderer.Capture();

    // The board lies below the holding slots and above the backup tray.
    auto* camera = world.MainCamera();
    const int top = int(camera->WorldToScreen({0, 3.6f, 0}).y);
    const int bottom = int(camera->WorldToScreen({0, -5.0f, 0}).y);
    auto blobs = FindBlobs(picture, top, bottom);

    auto* ctrl = world.FindComponent<board::GameCtrl>();
    ASSERT_EQ(ctrl->AllScrews().size(), 9u);
    EXPECT_EQ(blobs.size(), 9u) << "one coloured head per screw";
    for (auto& ref : ctrl->AllScrews()) {
        const engine::Vec2 at = camera->WorldToScreen(ref->Position());
        const auto colour = ref->GetComponent<board::ScrewData>()->NowColor;
        const Hue want = colour == board::ColorState::Red ? Hue::Red : colour == board::ColorState::Green ? Hue::Green : Hue::Blue;
        const bool found = std::any_of(blobs.begin(), blobs.end(), [&](const Blob& b) {
            return b.hue == want && std::hypot(b.x - at.x, b.y - at.y) < 12;
        });
        EXPECT_TRUE(found) << "screw at " << at.x << ", " << at.y;
    }
}

// A picture is smaller than the screen of the run: taking one must not change the
// scale `screen` positions and taps are measured in.
TEST(Screenshot, ScreenPositionsKeepTheirScaleAcrossAScreenshot) {
    game::GlobalManager::ResetForTests();
    TempFolder data;
    content::PlayOptions options;
    options.session = {.level = 1, .levelFile = std::string(SCREW_TEST_DIR) + "/../data/levels/1.json",
                       .dataDir = data.path.string()};
    options.writeScreenshot = [](engine::World& world, const content::LevelLibrary&, const std::string& path) {
        engine::sdl::OffscreenRenderer renderer(540, 960, {std::make_shared<content::ArtLibrary>()});
        renderer.Render(world);
        renderer.WritePng(path);
    };
    std::ostringstream out;
    content::ScriptedPlayer player(options, out);
    auto screw = [&] {
        out.str("");
        player.Execute("state");
        return json::parse(out.str())["screws"][0];
    };
    const json before = screw();
    player.Execute("screenshot " + data.File("shot.png"));
    EXPECT_EQ(screw()["screen"], before["screen"]);
    // 1080 x 1920 pixels over the camera's 9 x 16 units, y down from the top.
    EXPECT_NEAR(before["screen"][0].get<float>(), (before["x"].get<float>() + 4.5f) * 120, 0.5f);
    EXPECT_NEAR(before["screen"][1].get<float>(), (8 - before["y"].get<float>()) * 120, 0.5f);
}
