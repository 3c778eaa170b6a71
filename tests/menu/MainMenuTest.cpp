// The menu's shared steps: end markers, switches, window opening, the prize message,
// the tip marks, starting a level and the save reset.
#include <fstream>

#include "engine/io/Application.h"
#include "engine/io/Haptics.h"
#include "engine/io/Localization.h"
#include "engine/scene/Animator.h"
#include "engine/ui/WindowOpenAnimation.h"
#include "menu/MainUI.h"
#include "menu/MenuHarness.h"
#include "menu/TurntableUI.h"

using menutest::MenuRun;

namespace {
// Reads the whole file byte for byte, so two reads of the save can be compared for equality. A
// path that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

// Past the last level the caption over the marker names no level that does not exist.
TEST(MainMenu, EndMarkersAndTheCaptionFollowTheLevelAtTheStart) {
    // The cases sit on both sides of each boundary: the first marker runs from 101 to 200, and the
    // second takes over at 201.
    struct Case {
        int level;
        bool end1, end2;
    };
    for (const Case c : {Case{100, false, false}, Case{101, true, false}, Case{200, true, false}, Case{201, false, true}}) {
        // Each case gets a menu of its own, because the level has to be in the saved record before
        // the menu starts.
        MenuRun run([&](auto& g) { g.nowLevel = c.level; });
        const json ends = run.State()["endMarkers"];
        EXPECT_EQ(ends["end1"], c.end1) << "level " << c.level;
        EXPECT_EQ(ends["end2"], c.end2) << "level " << c.level;
        const std::string caption = c.level > 100 ? engine::Localization::Get("UILocalization", "Menu_AllCleared") : "Level 100";
        EXPECT_EQ(run.Get<engine::UIText>("LevelCard/Ribbon/LevelText").text, caption) << "level " << c.level;
    }
}

TEST(MainMenu, SwitchesShowOnOnlyForExactlyFullVolume) {
    // The three values cover the middle, the top and the bottom of the range. They are set before
    // the record is saved, so the menu meets them at its start.
    MenuRun run([](auto& g) {
        g.ChangeMusicVolume(0.5f);
        g.ChangeSoundVolume(1);
        g.ChangeShake(0);
    });
    const json switches = run.State()["switches"];
    EXPECT_EQ(switches["Music"], "off") << "0.5 is not on";
    EXPECT_EQ(switches["Sound"], "on");
    EXPECT_EQ(switches["Shake"], "off");
}

TEST(MainMenu, SwitchPressesChangeTheSettingAndClickAsTheirRowSays) {
    MenuRun run;
    run.Press("Top_ButtonGroup/Button_Option");
    // Clicks counts the sound objects still alive, and each lasts two seconds. Without this wait
    // the click that opened the window would be counted in the checks for zero below.
    run.Do("wait 2.5");  // the opening click has faded

    run.Press("Win_Option/Window/Music/Button_On");  // shown while on: turns music off, silently
    EXPECT_EQ(run.Global().GetMusicVolume(), 0);
    EXPECT_EQ(run.State()["switches"]["Music"], "off");
    run.Press("Win_Option/Window/Sound/Button_On");
    EXPECT_EQ(run.Global().GetSoundVolume(), 0);
    EXPECT_EQ(run.Clicks(), 0) << "turning music or sound off makes no click";

    // Pulses are measured against this starting count, so only those caused by the presses below
    // matter.
    const int pulses = engine::Haptics::Count();
    run.Press("Win_Option/Window/Shake/Button_On");  // off, with a click
    EXPECT_EQ(run.Clicks(), 1);
    EXPECT_EQ(engine::Haptics::Count(), pulses);
    run.Press("Win_Option/Window/Shake/Button_Off");  // on: click, then one pulse
    EXPECT_EQ(run.Clicks(), 2);
    EXPECT_EQ(engine::Haptics::Count(), pulses + 1);
    EXPECT_EQ(run.Global().GetShake(), 1);
    // The sound volume is 0 by now, yet the click still counts, since Clicks looks for sound
    // objects in the scene and not for what can be heard. The totals 1, 2, 3 add up because no
    // wait separates the presses.
    run.Press("Win_Option/Window/Music/Button_Off");
    EXPECT_EQ(run.Global().GetMusicVolume(), 1);
    EXPECT_EQ(run.Clicks(), 3) << "turning music on clicks";
    EXPECT_EQ(run.State()["switches"], (json{{"Music", "on"}, {"Sound", "off"}, {"Shake", "on"}}));
}

TEST(MainMenu, OpeningAnOpenWindowClicksAndRestartsItsOpening) {
    MenuRun run;
    run.Press("Bottom_ButtonGroup/Button_Favorites");
    run.Do("wait 1");
    auto& opening = run.Get<engine::WindowOpenAnimation>("Win_Favorites/Window");
    // The first opening must have ended, or the later check that it is playing would pass without
    // any restart.
    ASSERT_FALSE(opening.IsPlaying());
    // The click of the first press may still be sounding after one second, so the next check
    // compares with this count and not with zero.
    const int clicks = run.Clicks();
    run.World().FindComponent<menu::MainUI>()->OpenFavoritesWin();
    EXPECT_EQ(run.Clicks(), clicks + 1);
    EXPECT_TRUE(opening.IsPlaying());
    EXPECT_EQ(run.Windows(), json::array({"Win_Favorites"}));
    run.Press("Win_Favorites/Window/Button_Close");
    EXPECT_EQ(run.Windows(), json::array());
}

TEST(MainMenu, ClosingThePrizeMessageResetsTheWheelOnlyWhileTheTurntableIsOpen) {
    MenuRun run;
    auto& menu = *run.World().FindComponent<menu::MainUI>();
    engine::SceneObject& wheel = run.Part("Win_Turntable/Window/Circle");
    // A quarter turn serves as a marker: it stays if closing the message leaves the wheel alone,
    // and goes to 0 if the wheel is reset.
    wheel.SetLocalEuler({0, 0, 90});
    menu::OpenGetPriceWin(run.Part("Win_Turntable"), "MixAll", 1);
    menu.CloseGetPriceWin();
    EXPECT_FALSE(run.Part("PrizeMassage").ActiveSelf());
    EXPECT_EQ(wheel.LocalEuler().z, 90) << "turntable closed: only the message hides";

    // The second half repeats the message with the turntable window open, and closes it through
    // its OK button instead of the direct call.
    run.Press("Top_ButtonGroup/Button_TurnTable");
    menu::OpenGetPriceWin(run.Part("Win_Turntable"), "MixAll", 1);
    run.Press("PrizeMassage/Window/Button_OK");
    EXPECT_EQ(wheel.LocalEuler().z, 0);
}

TEST(MainMenu, PrizeMessageShowsThePictureAndCountAndSlidesTheTitleIn) {
    MenuRun run;
    menu::OpenGetPriceWin(run.Part("Win_WeeklyTasks"), "MixAddClear", 2);
    EXPECT_EQ(run.Get<engine::UIImage>("PrizeMassage/Window/PriceImg").sprite, "Texture/Prize/MixAddClear");
    EXPECT_EQ(run.Get<engine::UIText>("PrizeMassage/Window/PriceNum").text, "x2");
    auto& title = run.Get<engine::RectTransform>("PrizeMassage/Title");
    // A title that already stood at 0 would satisfy the later position check without having moved,
    // so the test stops here in that case.
    ASSERT_NE(title.anchoredPosition.x, 0) << "the layout puts the title off to the side";
    run.Do("wait 0.35");
    EXPECT_EQ(title.anchoredPosition.x, 0);
    EXPECT_TRUE(run.Get<engine::Animator>("PrizeMassage/Title").IsPlaying()) << "the shine plays once the title lands";
}

TEST(MainMenu, ATipEventUpdatesBothTipMarksAtOnce) {
    MenuRun run;
    EXPECT_EQ(run.State()["tipMarks"], (json{{"turntable", true}, {"weeklyTasks", false}}));
    // Using up the day's spins has to hide one mark and 30 earned has to show the other. Both
    // values are written straight into the record, so the single event below is what announces
    // them.
    run.Global().turnTableTime = run.Global().maxTurnTableTime;
    run.Global().taskEarnNum = 30;
    run.Global().SendCheckGetTipEvent();
    EXPECT_EQ(run.State()["tipMarks"], (json{{"turntable", false}, {"weeklyTasks", true}}));
}

TEST(MainMenu, StartGameTakesAWholeLevelNumberFromTheJumpField) {
    struct Case {
        const char* text;
        int level;  // afterwards, from 7
    };
    // Starting from 7, a refused text is one that leaves 7 in place. Spaces around a number are
    // accepted, but trailing letters, zero, negative numbers and a value too large for a 32-bit
    // int are not. 150 is accepted although it lies past level 100.
    for (const Case c : {Case{"", 7}, Case{"12", 12}, Case{" 30 ", 30}, Case{"abc", 7}, Case{"12a", 7}, Case{"0", 7},
                         Case{"-3", 7}, Case{"99999999999", 7}, Case{"150", 150}}) {
        MenuRun run([](auto& g) { g.nowLevel = 7; });
        run.Get<engine::UIInputField>("GoLevelText").text = c.text;
        run.Press("Button_Start");
        // The scene change needs frames to take effect before the active scene is read.
        run.Do("frames 2");
        EXPECT_EQ(run.World().ActiveScene(), "GameScene") << c.text;
        EXPECT_EQ(run.Global().nowLevel, c.level) << "\"" << c.text << "\"";
        if (c.level == 150) {
            EXPECT_NE(run.World().Find("Canvas/GameUI/EndUI"), nullptr) << "past the last level: the end screen";
            // The save is searched as plain text, so this relies on the record being written
            // without a space after the colon.
            EXPECT_NE(ReadFile(run.SaveFile()).find("\"nowLevel\":150"), std::string::npos) << "saved";
        }
    }
}

TEST(MainMenu, DeleteSaveWritesTheSameRecordAgainAndRestartsTheMenu) {
    // Values unlike those of a new record make it visible if the record were cleared instead of
    // written again.
    MenuRun run([](auto& g) {
        g.nowLevel = 23;
        g.destroyPlaneNum = 4;
    });
    // The collection grows by one entry a frame, so it holds 4 after these frames. The single
    // entry found at the end therefore proves a restart: a menu that had simply gone on would hold
    // more.
    run.Do("frames 3");
    const std::string before = ReadFile(run.SaveFile());
    const uint64_t frame = run.World().GetTime().frameCount;
    run.World().FindComponent<menu::MainUI>()->DeleteSave();
    run.Do("frames 2");
    EXPECT_EQ(ReadFile(run.SaveFile()), before);
    EXPECT_EQ(run.Global().nowLevel, 23);
    EXPECT_EQ(run.World().ActiveScene(), "MainScene");
    EXPECT_EQ(run.State()["collection"]["entries"], 1) << "a new visit builds the collection again";
    // The frame counter keeps rising across the restart, so the scene is loaded again within the
    // same running world.
    EXPECT_GT(run.World().GetTime().frameCount, frame);
}

TEST(MainMenu, RankWindowOpensWithItsClickAndAnimationAndShowsNothingMore) {
    MenuRun run;
    // The record is captured before the window opens, so any value that opening it changed would
    // show in the comparison below.
    const json before = run.State()["record"];
    run.Press("Bottom_ButtonGroup/Button_Rank");
    EXPECT_EQ(run.Clicks(), 1);
    EXPECT_TRUE(run.Get<engine::WindowOpenAnimation>("Win_Rank/Window").IsPlaying());
    run.Do("wait 0.2");
    EXPECT_EQ(run.Windows(), json::array({"Win_Rank"}));
    EXPECT_EQ(run.State()["record"], before);
    run.Press("Win_Rank/Window/Button_Close");
    EXPECT_EQ(run.Windows(), json::array());
}

TEST(MainMenu, PrivacyWindowOpensWithoutAnimationAndHandsTheAddressToTheBrowser) {
    MenuRun run;
    run.Press("Top_ButtonGroup/Button_Option");
    run.Press("Win_Option/Window/Button_Privacy");
    // The arrays are compared in order, and the options window stays open beneath the contract.
    // Closing the contract therefore leads back to it.
    EXPECT_EQ(run.Windows(), json::array({"Win_Option", "PrivateContract"}));
    run.Press("PrivateContract/Window/Button_Link");
    EXPECT_EQ(engine::Application::LastOpenedURL(), menu::MainUI::kPrivacyPolicyURL);
    run.Press("PrivateContract/Window/Button_Close");
    EXPECT_EQ(run.Windows(), json::array({"Win_Option"}));
}

// The store plug-in runs its exit flow; its desktop stand-in ends the app.
TEST(MainMenu, QuitAsksTheStoreExitFlow) {
    MenuRun run;
    run.Press("Top_ButtonGroup/Button_Option");
    // Checked before the press as well, so that the request seen afterwards can only come from the
    // Quit button.
    EXPECT_FALSE(engine::Application::QuitRequested());
    run.Press("Win_Option/Window/Button_Quit");
    EXPECT_TRUE(engine::Application::QuitRequested());
}
