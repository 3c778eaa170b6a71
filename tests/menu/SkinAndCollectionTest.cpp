// Skins unlocked by level, the background choice in the play scene, and the collection.
#include <cmath>
#include <filesystem>

#include "content/art/ArtLibrary.h"
#include "content/art/ArtMetrics.h"
#include "content/art/Painters.h"
#include "content/scene/MenuBuild.h"
#include "engine/render/SpriteRenderer.h"
#include "menu/BgCtrl.h"
#include "menu/MenuHarness.h"
#include "menu/SkinUI.h"
#include "playui/GameUI.h"

using menutest::MenuRun;

namespace {
// Paths are relative to the menu object, and the trailing slash lets a card name be appended
// directly.
const std::string kCards = "Win_MySkin/Window/Scroll View/Viewport/Content/";
}

TEST(Skins, CardsUnlockByLevelAndTheRateCountsThem) {
    struct Case {
        int level;
        int unlocked;  // skins 0 .. unlocked-1 usable
    };
    // The pairs 9 and 10, 39 and 40, and 79 and 80 stand on either side of an unlock. Level 250
    // shows that the count stops at 6.
    for (const Case c : {Case{1, 1}, Case{9, 1}, Case{10, 2}, Case{39, 3}, Case{40, 4}, Case{60, 5}, Case{79, 5},
                         Case{80, 6}, Case{250, 6}}) {
        MenuRun run([&](auto& g) { g.nowLevel = c.level; });
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(run.Get<engine::UIText>("Win_MySkin/Window/Rate/RateNum").text, std::to_string(c.unlocked) + "/6");
        // Skin 0 is left out of the loop and appears only in the rate. At level 39, with 3
        // unlocked, skins 1 and 2 must take presses and skins 3 to 5 must show their lock.
        for (int skin = 1; skin < 6; ++skin) {
            const std::string card = kCards + "Skin-" + std::to_string(skin);
            EXPECT_EQ(run.Get<engine::UIButton>(card).interactable, skin < c.unlocked) << skin;
            EXPECT_EQ(run.Part(card + "/Lock").ActiveSelf(), skin >= c.unlocked) << skin;
        }
    }
}

TEST(Skins, ChoosingASkinStoresItAndChoosingTheOneInUseChangesNothing) {
    // Level 25 has skin 2 unlocked and skin 3 still locked, so one run covers both an accepted and
    // a refused choice.
    MenuRun run([](auto& g) { g.nowLevel = 25; });
    run.Press("Bottom_ButtonGroup/Button_Skin");
    EXPECT_TRUE(run.Part(kCards + "Skin-0/IsGet").ActiveSelf());
    EXPECT_EQ(run.Get<engine::UIImage>(kCards + "Skin-2/ShowObj/Box/2").sprite, "Texture/Box/2/Yellow");
    EXPECT_EQ(run.Get<engine::UIImage>(kCards + "Skin-2/ShowObj/Screw/3/Cross").sprite, "Texture/Screw/Cross/2/Orange-Cross");

    const auto saved = std::filesystem::last_write_time(run.SaveFile());
    // Dating the save ten seconds back makes any later write visible, even if it follows so
    // quickly that the file time would hardly differ.
    std::filesystem::last_write_time(run.SaveFile(), saved - std::chrono::seconds(10));
    run.Press(kCards + "Skin-0");
    EXPECT_EQ(std::filesystem::last_write_time(run.SaveFile()), saved - std::chrono::seconds(10)) << "nothing saved";

    run.Press(kCards + "Skin-2");
    EXPECT_EQ(run.Global().skinID, 2);
    EXPECT_TRUE(run.Part(kCards + "Skin-2/IsGet").ActiveSelf());
    EXPECT_FALSE(run.Part(kCards + "Skin-0/IsGet").ActiveSelf());
    // The skin given up is still owned, so its card changes from the mark for in use to the other
    // mark.
    EXPECT_TRUE(run.Part(kCards + "Skin-0/NoGet").ActiveSelf());
    EXPECT_GT(std::filesystem::last_write_time(run.SaveFile()), saved - std::chrono::seconds(10));
    run.Press(kCards + "Skin-3");  // locked below level 40: the press is refused
    EXPECT_EQ(run.Global().skinID, 2);
}

// A preview box is drawn about 58 px wide on a 540 px window, where the badge of the
// box picture shows its symbol some 5 px across: too small to tell the colours apart.
TEST(Skins, EveryPreviewBoxShowsItsSymbolLargeEnoughToRead) {
    // Level 80 is the first at which all six skins are unlocked.
    MenuRun run([](auto& g) { g.nowLevel = 80; });
    run.Press("Bottom_ButtonGroup/Button_Skin");
    run.Do("wait 1");  // the opening animation scales the window up
    // Dividing a screen size by the canvas scale gives layout units, and multiplying by 540 over
    // the reference width gives pixels in a window 540 wide. The result does not depend on the
    // window size the test runs with.
    constexpr float kWindowWidth = 540, kSmallestSymbol = 10;
    const float windowPixels = kWindowWidth / engine::Canvas::kReference.x /
                               run.World().Find("Canvas")->GetComponent<engine::Canvas>()->Scale();
    // The symbol's diameter as a share of the badge's height. With a share of one half, for
    // example, a badge would have to be 20 px high to reach the smallest symbol of 10 px.
    const float symbolShare = 2 * content::paint::kBoxBadgeGlyphRadius / float(content::paint::kBoxBadgeHeight);
    for (int skin = 0; skin < content::kSkinCount; ++skin) {
        // Badges are numbered from 1 in the order of the colours below, and the count starts again
        // for each skin.
        int k = 1;
        for (const std::string colour : {"Blue", "Yellow", "Orange"}) {
            const std::string badge = kCards + "Skin-" + std::to_string(skin) + "/ShowObj/Box/Badge-" + std::to_string(k++);
            SCOPED_TRACE(badge);
            const std::string sprite = run.Get<engine::UIImage>(badge).sprite;
            EXPECT_EQ(sprite, "Texture/Box/" + std::to_string(skin) + "/" + colour + "-Badge");
            // A matching name alone would not prove that a picture exists for it, nor that the
            // badge and all its parents are switched on.
            EXPECT_TRUE(content::ArtLibrary::HasSprite(sprite));
            EXPECT_TRUE(run.Part(badge).ActiveInHierarchy());
            const engine::Rect rect = run.Get<engine::RectTransform>(badge).ScreenRect();
            EXPECT_GE(rect.height * windowPixels * symbolShare, kSmallestSymbol);
        }
    }
}

TEST(Backgrounds, TheMenuDrawsTheStoredBackground) {
    MenuRun run([](auto& g) { g.bgID = 3; });
    auto& sprite = *run.World().Find("BackGround")->GetComponent<engine::SpriteRenderer>();
    // Plain backgrounds share picture 0 and differ only in tint, so background 3 is recognised by
    // its colour and not by its file name.
    EXPECT_EQ(sprite.sprite, "Texture/BackGround/0");
    EXPECT_EQ(sprite.color.r, menu::kPlainBackgroundColours[3].r);
    EXPECT_EQ(sprite.color.b, menu::kPlainBackgroundColours[3].b);
}

TEST(Backgrounds, SwatchesOfThePlaySceneSwapPictureAndTint) {
    MenuRun run([](auto& g) { g.bgID = 7; });
    run.Press("Button_Start");
    run.Do("frames 2");
    ASSERT_EQ(run.World().ActiveScene(), "GameScene");
    auto& sprite = *run.World().Find("BackGround")->GetComponent<engine::SpriteRenderer>();
    // Built as its opening would build it.
    engine::SceneObject& window = *run.World().FindComponent<playui::GameUI>()->Find("Win_SetBG");
    // Swatches up to 7 are in the plain group and the rest in the gradient group, but the
    // numbering runs on across both.
    const auto swatch = [&](int n) -> engine::SceneObject& {
        return window.Require((n <= 7 ? "Window/PureBgGroup/" : "Window/GradientBgGroup/") + std::to_string(n));
    };
    // Clicks the button component directly and then runs one frame, so the checks that follow see
    // the scene after the choice.
    const auto press = [&](int n) {
        swatch(n).GetComponent<engine::UIButton>()->Click();
        run.Do("frames 1");
    };
    window.SetActive(true);
    run.Do("frames 1");
    EXPECT_TRUE(swatch(7).Require("IsChoose").ActiveSelf()) << "the stored choice is marked";
    EXPECT_EQ(sprite.sprite, "Texture/BackGround/0");
    const engine::Color seven = swatch(7).GetComponent<engine::UIImage>()->color;
    EXPECT_EQ(sprite.color.g, seven.g) << "tinted with swatch 7's colour";

    press(8);
    EXPECT_EQ(run.Global().bgID, 8);
    EXPECT_EQ(sprite.sprite, "Texture/BackGround/8");
    // The four channels add up to 4 when each is 1, which is opaque white and leaves the picture's
    // own colours unchanged.
    EXPECT_EQ(sprite.color.r + sprite.color.g + sprite.color.b + sprite.color.a, 4) << "a gradient is not tinted";
    EXPECT_FALSE(swatch(7).Require("IsChoose").ActiveSelf());
    EXPECT_TRUE(swatch(8).Require("IsChoose").ActiveSelf());

    // Going from 8 to 2 must change both picture and tint. Going on from 2 to 5 keeps the picture
    // and must change the tint alone.
    press(2);
    EXPECT_EQ(sprite.sprite, "Texture/BackGround/0") << "back to the plain picture";
    EXPECT_EQ(sprite.color.b, swatch(2).GetComponent<engine::UIImage>()->color.b);
    press(5);
    EXPECT_EQ(sprite.sprite, "Texture/BackGround/0");
    EXPECT_EQ(sprite.color.r, swatch(5).GetComponent<engine::UIImage>()->color.r);
    EXPECT_EQ(run.Global().bgID, 5);
}

namespace {
// Turns an sRGB channel from 0 to 1 into linear light, with a straight piece near black and a
// power curve above it. A channel of 0.5 becomes about 0.214.
double Linear(double channel) { return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4); }
// The three weights add up to 1, so white has luminance 1 and black 0.
double Luminance(double r, double g, double b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }
double Luminance(engine::Color c) { return Luminance(c.r, c.g, c.b); }

// The mean relative luminance of a background as drawn: its picture, tinted.
double BackgroundLuminance(int background) {
    const bool plain = background <= menu::kLastPlainBackground;
    // Gradient pictures are numbered from 0 in the painter, so the first gradient's number is
    // subtracted from the background's. All plain backgrounds use one picture.
    const engine::Image picture = (plain ? content::paint::PlainBackground()
                                         : content::paint::GradientBackground(background - content::kFirstGradientBackground))
                                      .ToImage();
    // White leaves a gradient as painted, so the loop below can multiply by the tint in both
    // cases.
    const engine::Color tint = plain ? menu::kPlainBackgroundColours[size_t(background)] : engine::Color{1, 1, 1, 1};
    double sum = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.Pixel(x, y);
            // The tint is applied to the stored channel values before they are made linear. The
            // curve is not a straight line, so averaging first or tinting afterwards would give
            // another result.
            sum += Luminance(p[0] / 255.0 * tint.r, p[1] / 255.0 * tint.g, p[2] / 255.0 * tint.b);
        }
    return sum / (double(picture.width) * picture.height);
}
}  // namespace

// The texts that lie straight on the background (the menu's labels and title, the
// play screen's level and progress, the guide's hint) in dark ink stand out from every light
// background, and turn light over the dark one: a contrast of at least 3 to 1.
TEST(Backgrounds, EveryBackgroundKeepsTheTextsOnItReadable) {
    const engine::Color ink = content::menuui::kInk, light{1, 1, 1, 1};
    // Plain and gradient backgrounds are numbered without a gap, so one loop from 0 covers both
    // kinds.
    for (int b = 0; b < content::kFirstGradientBackground + content::kGradientBackgroundCount; ++b) {
        const double background = BackgroundLuminance(b);
        const double text = Luminance(menu::IsDarkBackground(b) ? light : ink);
        // The lighter value always goes on top, so the ratio is at least 1 whichever of the two is
        // darker. White text over a mean luminance of 0.3 gives 1.05 / 0.35 = 3, which just
        // passes.
        const double contrast = (std::max(background, text) + 0.05) / (std::min(background, text) + 0.05);
        EXPECT_GE(contrast, 3) << "background " << b;
    }
}

TEST(Backgrounds, TextsOnTheBackgroundFollowTheChoiceOfADarkOne) {
    const std::vector<std::string> menuTexts = {"Top_ButtonGroup/Button_SignIn/Label", "Bottom_ButtonGroup/Button_Rank/Label",
                                                "Logo/Text"};
    // One light and one dark background are enough here. The 0.4 below only has to separate white,
    // with luminance 1, from the dark ink.
    for (int b : {2, menu::kDarkBackground}) {
        MenuRun run([&](auto& g) { g.bgID = b; });
        run.Do("frames 1");
        for (const std::string& path : menuTexts)
            EXPECT_EQ(Luminance(run.Get<engine::UIText>(path).color) > 0.4, b == menu::kDarkBackground) << path << ", " << b;
    }

    MenuRun run([](auto& g) { g.bgID = 2; });
    run.Press("Button_Start");
    run.Do("frames 2");
    ASSERT_EQ(run.World().ActiveScene(), "GameScene");
    auto& hud = *run.World().FindComponent<playui::GameUI>();
    engine::SceneObject& window = *hud.Find("Win_SetBG");
    window.SetActive(true);
    run.Do("frames 1");
    const auto& level = *hud.Find("Top_ButtonGroup/LevelText")->GetComponent<engine::UIText>();
    const auto& progress = *hud.Find("Progress")->GetComponent<engine::UIText>();
    // Copied while the light background 2 is in use, as the colour that both texts must have on
    // any background other than the dark one.
    const engine::Color ink = level.color;
    // The dark background comes first and a light one second, so the texts must turn white and
    // then also return to the ink.
    for (int b : {menu::kDarkBackground, 5}) {
        window.Require("Window/" + std::string(b <= menu::kLastPlainBackground ? "PureBgGroup/" : "GradientBgGroup/") +
                       std::to_string(b))
            .GetComponent<engine::UIButton>()
            ->Click();
        run.Do("frames 1");
        const engine::Color expected = b == menu::kDarkBackground ? engine::Color{1, 1, 1, 1} : ink;
        for (const engine::UIText* text : {&level, &progress}) {
            EXPECT_EQ(text->color.r, expected.r) << b;
            EXPECT_EQ(text->color.b, expected.b) << b;
        }
    }
}

TEST(Collection, EntriesAreGreyedFromTheCurrentLevelOn) {
    struct Case {
        int level;
        int greyed;
        const char* rate;
    };
    // Greyed entries run from the current level to 100 inclusive, so level 37 gives 100 - 37 + 1 =
    // 64. At level 150 none is left, but the rate still shows the level itself and is not cut off
    // at 100.
    for (const Case c : {Case{1, 100, "1/100"}, Case{37, 64, "37/100"}, Case{150, 0, "150/100"}}) {
        MenuRun run([&](auto& g) { g.nowLevel = c.level; });
        // The start frame has built entry 1 and each frame adds one more, so 100 frames fill the
        // album. The count of 100 also shows that it stops there.
        run.Do("frames 100");
        const json collection = run.State()["collection"];
        EXPECT_EQ(collection["entries"], 100);
        EXPECT_EQ(collection["greyed"], c.greyed) << c.level;
        EXPECT_EQ(collection["rate"], c.rate);
        // With nothing greyed there is no first greyed entry to compare.
        if (c.greyed) {
            EXPECT_EQ(collection["greyedFrom"], c.level);
        }
    }
}

// Opened while it fills, the album shows every entry in its row and column from
// the frame it is added on.
TEST(Collection, EntriesAddedWhileTheAlbumIsOpenAreInPlaceAtOnce) {
    MenuRun run;
    // These frames put entries in a second row before the album opens, so the newest one has an
    // entry above it to be compared with.
    run.Do("frames 4");
    run.Press("Bottom_ButtonGroup/Button_Collect");
    const engine::SceneObject& content = run.Part("Win_Collect/Window/Scroll View/Viewport/Content");
    const auto place = [&](size_t i) { return content.Children()[i]->GetComponent<engine::RectTransform>(); };
    for (int frame = 0; frame < 8; ++frame) {
        // Read again on each pass, since the album keeps growing while the loop runs.
        const size_t last = content.ChildCount() - 1;
        ASSERT_GE(last, 3u);
        // The album has three columns, so index 7 lies below index 4, and its row begins at 7 - 7
        // % 3 = 6. An entry that begins a row is compared with itself in the row check.
        const auto* above = place(last - 3);  // the same column, a row up
        const auto* entry = place(last);
        EXPECT_EQ(entry->anchorMin.x, above->anchorMin.x) << "entry " << last + 1;
        // Positions grow upwards, so the entry a row higher has the larger y.
        EXPECT_GT(above->anchoredPosition.y, entry->anchoredPosition.y) << "entry " << last + 1;
        EXPECT_EQ(entry->anchoredPosition.y, place(last - last % 3)->anchoredPosition.y) << "entry " << last + 1;
        // The frame is advanced after the checks, so each new entry is examined before another
        // frame could move it into place.
        run.Do("frames 1");
    }
}

TEST(Collection, OneEntryAFrameFromTheStartFrameOn) {
    MenuRun run;  // the start frame has run: entry 1 exists
    EXPECT_EQ(run.State()["collection"]["entries"], 1);
    run.Do("frames 9");
    EXPECT_EQ(run.State()["collection"]["entries"], 10);
    // Children are indexed from 0 while labels and pictures count from 1, so index 9 must be
    // number 10 in both.
    auto& entry = run.Part("Win_Collect/Window/Scroll View/Viewport/Content").Children()[9]->Require("ID");
    EXPECT_EQ(entry.GetComponent<engine::UIText>()->text, "No.10");
    EXPECT_EQ(run.Part("Win_Collect/Window/Scroll View/Viewport/Content").Children()[9]->Require("Image")
                  .GetComponent<engine::UIImage>()->sprite,
              "Texture/UI/Collect/10");
}
