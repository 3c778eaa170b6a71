// The menu drawn from kept pictures (the menu at rest, each opening window) against
// the same frames drawn anew, element by element.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "content/art/ArtLibrary.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/ui/WindowOpenAnimation.h"
#include "menu/MenuHarness.h"
#include "state/GlobalManager.h"

namespace {
using engine::sdl::OffscreenRenderer;

struct Difference {
    static constexpr int kFar = 48;  // levels of a channel
    int most = 0;                    // the largest difference of a channel
    size_t far = 0;                  // pixels with a channel more than kFar apart

    void Include(const Difference& d) {
        most = std::max(most, d.most);
        far = std::max(far, d.far);
    }
};

// While a window opens it is one picture scaled and faded as a whole, where the
// elements were scaled and faded one by one: their edges round differently, and
// where they overlap the whole fades over the menu instead of each element over the
// one below. That leaves a few hundred pixels far apart; a window misplaced, at a
// wrong scale or fade, or showing an old picture leaves tens of thousands.
constexpr size_t kFarWhileOpening = 2000;

// The mean difference of the channels inside a screen rectangle.
double MeanInside(const engine::Image& a, const engine::Image& b, const engine::Rect& r) {
    double sum = 0;
    size_t count = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(a.height, int(r.y + r.height)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(a.width, int(r.x + r.width)); ++x, ++count)
            for (size_t c = 0; c < 3; ++c)
                sum += std::abs(int(a.Pixel(x, y)[c]) - int(b.Pixel(x, y)[c])) / 3.0;
    return count ? sum / double(count) : 0;
}

Difference Compare(const engine::Image& a, const engine::Image& b) {
    Difference d;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        d.most = std::max(d.most, most);
        d.far += most > Difference::kFar;
    }
    return d;
}

// Each frame is stepped once and drawn by both renderers.
class MenuPictures : public ::testing::Test {
protected:
    std::shared_ptr<content::ArtLibrary> art = std::make_shared<content::ArtLibrary>();
    OffscreenRenderer kept{540, 960, {art, engine::sdl::FontSettings::FromEnvironment(), true}};
    OffscreenRenderer drawn{540, 960, {art, engine::sdl::FontSettings::FromEnvironment(), false}};
    menutest::MenuRun run;

    void SetUp() override {
        HideWarnings();
        Frames(40);  // the menu at rest long enough to be kept as a picture
    }
    // Hides the warnings that the absent time service causes (put on the menu's
    // canvas); true when there was one.
    bool HideWarnings() {
        bool hidden = false;
        for (engine::SceneObject* child : run.Menu().Parent()->Children())
            if (child->Name().starts_with("Warning_Massage") && child->ActiveSelf()) {
                child->SetActive(false);
                hidden = true;
            }
        return hidden;
    }
    Difference Draw() {
        kept.Render(run.World());
        drawn.Render(run.World());
        return Compare(kept.Capture(), drawn.Capture());
    }
    // The worst of the frames.
    Difference Frames(int count) {
        Difference worst;
        for (int i = 0; i < count; ++i) {
            run.World().Step();
            worst.Include(Draw());
        }
        return worst;
    }
    // Pressed, then drawn as the frame that shows it.
    Difference Press(const std::string& button) {
        run.Press(button);
        return Draw();
    }
    // Frames until the menu has made every picture it makes while it waits, some on
    // a worker over as many frames as they take.
    void UntilPicturesMade() {
        const auto& preload = run.Get<engine::UIPreload>("");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        auto making = [&] { return !preload.hiddenReady || preload.preloaded < preload.sprites.size(); };
        while (making() && std::chrono::steady_clock::now() < deadline) Frames(1);
        ASSERT_FALSE(making()) << "the menu's pictures were not made in two minutes";
    }
    bool Opening(const std::string& window) {
        return run.Part(window + "/Window").GetComponent<engine::WindowOpenAnimation>()->IsPlaying();
    }
};

struct WindowButton {
    const char* window;
    const char* button;
};
const WindowButton kWindows[] = {
    {"Win_Option", "Top_ButtonGroup/Button_Option"},     {"Win_SignIn", "Top_ButtonGroup/Button_SignIn"},
    {"Win_Turntable", "Top_ButtonGroup/Button_TurnTable"}, {"Win_WeeklyTasks", "Top_ButtonGroup/Button_WeeklyTasks"},
    {"Win_MySkin", "Bottom_ButtonGroup/Button_Skin"},     {"Win_Collect", "Bottom_ButtonGroup/Button_Collect"},
    {"Win_Rank", "Bottom_ButtonGroup/Button_Rank"},       {"Win_Favorites", "Bottom_ButtonGroup/Button_Favorites"},
};
}  // namespace

// Opened twice each, the second time from the window's kept picture. The first frame
// at rest may differ where one renderer still stretches a picture the other has at
// its size already; from the next on the frames are the same, and the menu after
// the window closed too.
TEST_F(MenuPictures, EveryWindowOpensAndRestsAsWhenDrawnAnew) {
    for (const auto& w : kWindows)
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(std::string(w.window) + ", opening " + std::to_string(opening));
            Difference whileOpening = Press(w.button);
            ASSERT_TRUE(Opening(w.window));
            whileOpening.Include(Frames(8));
            ASSERT_TRUE(Opening(w.window)) << "the window opened before the frames compared ended";
            EXPECT_LE(whileOpening.far, kFarWhileOpening);
            Frames(12);
            ASSERT_FALSE(Opening(w.window));
            EXPECT_EQ(Frames(8).most, 0) << "at rest, drawn, then kept as a picture";
            Press(std::string(w.window) + "/Window/Button_Close");
            EXPECT_EQ(Frames(3).most, 0) << "closed";
        }
}

// What changes under an opening window, or in it, shows in the very next frame: a
// tip mark turned on or off on the menu kept as a picture, a switch in the window's
// picture.
TEST_F(MenuPictures, AChangeShowsAtOnceUnderAndInAnOpeningWindow) {
    Press("Top_ButtonGroup/Button_Option");
    Frames(8);  // far enough into the opening for the switch to show plainly
    run.Press("Win_Option/Window/Music/Button_On");
    engine::SceneObject& mark = run.Part("Top_ButtonGroup/Button_TurnTable/TipMark");
    mark.SetActive(!mark.ActiveSelf());
    ASSERT_TRUE(run.Part("Win_Option/Window/Music/Button_Off").ActiveSelf());
    ASSERT_TRUE(Opening("Win_Option"));
    Draw();
    const engine::Image a = kept.Capture(), b = drawn.Capture();
    EXPECT_EQ(MeanInside(a, b, mark.GetComponent<engine::RectTransform>()->ScreenRect()), 0) << "the tip mark";
    const engine::Rect shown = run.Part("Win_Option/Window/Music/Button_Off").GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_LT(MeanInside(a, b, shown), 4) << "the switch";
}

// A button pressed by the pointer stays darkened while the pointer is held, under
// the dim of the window it opened, and shows released once let go: each frame the
// same as when drawn anew.
TEST_F(MenuPictures, AButtonHeldByThePointerShowsAsWhenDrawnAnew) {
    const engine::SceneObject& button = run.Part("Top_ButtonGroup/Button_Option");
    const engine::Rect rect = button.GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 at{rect.x + rect.width / 2, rect.y + rect.height / 2};
    auto& input = run.World().GetInput();
    // The warning, once the time service has failed, would take the press.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HideWarnings() && std::chrono::steady_clock::now() < deadline) Frames(1);
    Frames(10);
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        input.Queue({engine::Input::PointerEvent::Kind::Down, at});
        for (int i = 0; i < 8; ++i) {
            run.World().Step();
            Draw();
            EXPECT_EQ(MeanInside(kept.Capture(), drawn.Capture(), rect), 0) << "frame " << i << " of the opening";
        }
        Frames(12);
        ASSERT_TRUE(button.GetComponent<engine::Selectable>()->IsHeld());
        ASSERT_FALSE(Opening("Win_Option"));
        EXPECT_EQ(Frames(8).most, 0) << "held under the window at rest";
        const engine::Image held = kept.Capture();
        input.Queue({engine::Input::PointerEvent::Kind::Up, at});
        EXPECT_EQ(Frames(8).most, 0) << "released";
        EXPECT_GT(MeanInside(held, kept.Capture(), rect), 1) << "the button never showed held";
        Press("Win_Option/Window/Button_Close");
        EXPECT_EQ(Frames(20).most, 0) << "closed";
    }
}

// A closed window composed ahead while the menu rests, then changed before it opens
// (here its switch turned as a setting would turn it), opens showing the change: as
// a renderer shows it that composes the window only as it opens.
TEST_F(MenuPictures, AWindowComposedAheadShowsWhatChangedBeforeItOpened) {
    UntilPicturesMade();
    Frames(30);  // time to compose the closed windows ahead
    run.Part("Win_Option/Window/Music/Button_On").SetActive(false);
    run.Part("Win_Option/Window/Music/Button_Off").SetActive(true);
    OffscreenRenderer fresh{540, 960, {art, engine::sdl::FontSettings::FromEnvironment(), true}};
    run.Press("Top_ButtonGroup/Button_Option");
    for (int i = 0; i < 8; ++i) {
        run.World().Step();
        kept.Render(run.World());
        fresh.Render(run.World());
    }
    ASSERT_TRUE(Opening("Win_Option"));
    const engine::Rect shown = run.Part("Win_Option/Window/Music/Button_Off").GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_EQ(MeanInside(kept.Capture(), fresh.Capture(), shown), 0) << "the switch";
}

// The windows whose content is set as they are built (the skins' previews, the day
// cards) or filled while the menu waits (the album) are composed ahead too; what
// the record says as they open (here changed after they were composed) shows as a
// renderer shows it that composes them only then. That renderer's first four frames
// are left out: it still stretches pictures the other has at their size already, a
// frame's share at a time (the skins' 36 previews and 18 badges take it that long).
TEST_F(MenuPictures, WindowsWithContentOfTheirOwnOpenAsComposedAtOpening) {
    struct Case {
        const char* window;
        const char* button;
        std::function<void()> beforeOpening;
    };
    auto& record = game::GlobalManager::Instance();
    const Case cases[] = {
        {"Win_MySkin", "Bottom_ButtonGroup/Button_Skin", [&] { record.skinID = 1; }},
        {"Win_SignIn", "Top_ButtonGroup/Button_SignIn", [&] { record.nowSignInDay = 2; }},
        {"Win_Collect", "Bottom_ButtonGroup/Button_Collect", [] {}},
    };
    UntilPicturesMade();
    Frames(30);  // time to compose the closed windows ahead
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.beforeOpening();
        OffscreenRenderer fresh{540, 960, {art, engine::sdl::FontSettings::FromEnvironment(), true}};
        run.Press(c.button);
        Difference worst;
        for (int i = 0; i < 8; ++i) {
            run.World().Step();
            kept.Render(run.World());
            fresh.Render(run.World());
            if (i > 3) worst.Include(Compare(kept.Capture(), fresh.Capture()));
        }
        ASSERT_TRUE(Opening(c.window));
        EXPECT_EQ(worst.far, 0u);
        run.Press(std::string(c.window) + "/Window/Button_Close");
        Frames(3);
    }
}
