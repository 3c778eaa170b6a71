/*
 * Plays the start-up scene frame by frame and checks what is shown, which bridge calls are made
 * and how far the progress bar has come. A test puts the stored firstPlay value and the behaviour
 * of the time answer in place, calls Start, lets frames or seconds pass and then reads the
 * results. The bar fills in three shares: 0.4 after the log-in, 0.3 for the time answer and 0.3
 * for a half-second wait. GameScene is loaded once all three are in, so a stuck share shows as a
 * bar at 0.7 with StartScene still up.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "StartUpSupport.h"
#include "engine/io/Localization.h"
#include "engine/io/Preferences.h"
#include "engine/platform/DesktopPlatform.h"

namespace {
using startuptest::StartUpTest;
using Calls = std::vector<std::string>;

constexpr const char* kAgree = "Canvas/FirstUI/UserPrivite/Window/Button_Agree";
constexpr const char* kRetry = "Canvas/Warning_Massage/Window/Button_Retry";

// An absent entry reads as 0, so a test that stores nothing begins as a first-time player.
int FirstPlay() { return engine::Preferences::GetInt("firstPlay", 0); }

// What a probe saw when the record was loaded (which StartInit leads to).
struct LoadProbe {
    // Starts at -1, which differs from both stored values, so a load event that never came cannot
    // pass for a 0 or a 1.
    int firstPlaySeen = -1;
    void OnLoad() { firstPlaySeen = FirstPlay(); }
};

TEST_F(StartUpTest, FirstStartAsksForAgreementThenLogsInOnceAndSetsFirstPlayBeforeGoingOn) {
    Start({.loginSeconds = 0.2});
    Frames(1);
    ASSERT_TRUE(Shown("Canvas/FirstUI/UserPrivite"));
    Press("Canvas/FirstUI/UserPrivite/Window/Button_Contract");
    EXPECT_TRUE(Shown("Canvas/FirstUI/PrivateContract"));
    Press("Canvas/FirstUI/PrivateContract/Window/Button_Close");
    EXPECT_FALSE(Shown("Canvas/FirstUI/PrivateContract"));
    EXPECT_EQ(bridge->Count("UserLogin"), 0u);

    auto probe = std::make_shared<LoadProbe>();
    // Subscribed before the press on Agree, since the log-in that leads to the load begins there.
    game::GlobalManager::Instance().LoadSeccessEvent.Subscribe<LoadProbe>(probe, &LoadProbe::OnLoad);
    Press(kAgree);
    EXPECT_FALSE(Shown("Canvas/FirstUI/UserPrivite"));
    // The whole list is compared, so an extra call or a log-in sent ahead of the agreement fails
    // too.
    EXPECT_EQ(bridge->calls, (Calls{"new", "UserAgreed", "UserLogin"}));

    // The success message comes 0.2 s after the log-in; firstPlay follows 0.1 s later.
    Seconds(0.25);
    EXPECT_EQ(FirstPlay(), 0);
    EXPECT_EQ(Bar(), 0);
    // 0.25 s lay between the message at 0.2 s and the write at 0.3 s; this step brings the clock
    // to 0.35 s, past both.
    Seconds(0.1);
    EXPECT_EQ(FirstPlay(), 1);
    EXPECT_EQ(probe->firstPlaySeen, 1);
    EXPECT_FLOAT_EQ(Bar(), 0.4f);
    EXPECT_TRUE(std::filesystem::exists(folder.path / "GameData"));
    EXPECT_EQ(game::GlobalManager::Instance().taskDatas.size(), 6u);

    ASSERT_TRUE(FramesUntil([&] { return Scene() == "GameScene"; }));
    // Counted again after the scene change, because going on must not repeat either call.
    EXPECT_EQ(bridge->Count("UserAgreed"), 1u);
    EXPECT_EQ(bridge->Count("UserLogin"), 1u);
}

// The agreement lies over the start-up screen: reaching down over the progress bar
// it would leave a stub of the bar showing under its edge, like a stray shadow.
TEST_F(StartUpTest, TheAgreementLeavesTheProgressBarClear) {
    Start();
    Frames(20);  // the window's opening animation has ended
    ASSERT_TRUE(Shown("Canvas/FirstUI/UserPrivite"));
    auto rect = [&](const char* path) { return World().Find(path)->GetComponent<engine::RectTransform>()->ScreenRect(); };
    const engine::Rect window = rect("Canvas/FirstUI/UserPrivite/Window"), bar = rect("Canvas/FirstUI/Progress");
    // Screen y grows downward here, so y + height is the window's lower edge and must be the
    // smaller number.
    EXPECT_LT(window.y + window.height, bar.y) << "window bottom against the bar's top, screen pixels";
}

TEST_F(StartUpTest, AReturningPlayerIsLoggedInAtOnceWithoutTheAgreement) {
    engine::Preferences::SetInt("firstPlay", 1);
    Start();
    Frames(1);
    EXPECT_FALSE(Shown("Canvas/FirstUI/UserPrivite"));
    EXPECT_EQ(bridge->calls, (Calls{"new", "UserLogin"}));
    ASSERT_TRUE(FramesUntil([&] { return Scene() == "GameScene"; }));
    // The record itself is new although firstPlay is set, so the first time answer makes this day
    // 1.
    EXPECT_EQ(game::GlobalManager::Instance().nowLogInDay, 1);
}

TEST_F(StartUpTest, QuittingInTheAgreementLeavesFirstPlayAtZero) {
    Start();
    Frames(1);
    Press("Canvas/FirstUI/UserPrivite/Window/Button_Quit");
    EXPECT_TRUE(engine::Application::QuitRequested());
    // Time passes so that a log-in or a late write of firstPlay would have a chance to show.
    Seconds(1);
    EXPECT_EQ(FirstPlay(), 0);
    EXPECT_EQ(bridge->Count("UserLogin"), 0u);
}

// The last of the three shares loads the play scene, whichever it is.
TEST_F(StartUpTest, TheTimeAnswerBeforeTheHalfSecondShare) {
    engine::Preferences::SetInt("firstPlay", 1);
    Start({.loginSeconds = 0});
    ASSERT_TRUE(FramesUntil([&] { return Bar() > 0; }));
    World().GetTime().timeScale = 0;  // holds the half-second share back
    // Frames go on at time scale 0, so the time answer still comes in; a filled lastLogInDate
    // tells that it has been taken.
    ASSERT_TRUE(FramesUntil([&] { return !game::GlobalManager::Instance().lastLogInDate.empty(); }));
    Frames(1);
    // 0.4 for the log-in plus 0.3 for the time answer; the half-second share is still owed.
    EXPECT_FLOAT_EQ(Bar(), 0.7f);
    EXPECT_EQ(Scene(), "StartScene");
    World().GetTime().timeScale = 1;
    Seconds(0.55);
    EXPECT_EQ(Scene(), "GameScene");
}

TEST_F(StartUpTest, TheTimeAnswerAfterTheHalfSecondShare) {
    engine::Preferences::SetInt("firstPlay", 1);
    time.held = true;
    Start({.loginSeconds = 0});
    // One second outlasts the half-second wait, so the share missing from 0.7 is the time
    // answer's.
    Seconds(1);
    EXPECT_FLOAT_EQ(Bar(), 0.7f);
    EXPECT_EQ(Scene(), "StartScene");
    time.held = false;
    ASSERT_TRUE(FramesUntil([&] { return Scene() == "GameScene"; }));
    EXPECT_EQ(game::GlobalManager::Instance().lastLogInDate, std::to_string(startuptest::TimeService::kAnswerMs));
}

TEST_F(StartUpTest, AFailedTimeRequestStopsTheBarUntilRetry) {
    engine::Preferences::SetInt("firstPlay", 1);
    time.failuresLeft = 1;
    Start({.loginSeconds = 0});
    ASSERT_TRUE(FramesUntil([&] { return Shown("Canvas/Warning_Massage"); }));
    Seconds(2);
    EXPECT_FLOAT_EQ(Bar(), 0.7f);
    EXPECT_EQ(Scene(), "StartScene");
    EXPECT_TRUE(WarningText().ends_with("Error Code:-3"));
    // With no close button, the player cannot dismiss the warning and stay on a bar that no longer
    // moves.
    EXPECT_FALSE(Shown("Canvas/Warning_Massage/Window/Button_Close"));
    EXPECT_TRUE(Shown("Canvas/Warning_Massage/Window/Button_Quit"));

    Press(kRetry);
    ASSERT_TRUE(FramesUntil([&] { return Scene() == "GameScene"; }));
    // One failed request and one from the retry; a higher count would mean requests repeated
    // without a press.
    EXPECT_EQ(time.requests, 2);
}

TEST_F(StartUpTest, AFailedLogInShowsItsCodeAndRetryLogsInAgain) {
    engine::Preferences::SetInt("firstPlay", 1);
    Start({.loginSeconds = 0, .loginFailCode = 3});
    Frames(3);
    ASSERT_TRUE(Shown("Canvas/Warning_Massage"));
    EXPECT_TRUE(WarningText().ends_with("Error Code:3"));
    // The 0.4 share belongs to a successful log-in, so a failure leaves the bar empty.
    EXPECT_EQ(Bar(), 0);
    Press(kRetry);
    Frames(3);
    EXPECT_EQ(bridge->Count("UserLogin"), 2u);
    EXPECT_EQ(FirstPlay(), 1);
    EXPECT_EQ(Scene(), "StartScene");
}

TEST_F(StartUpTest, ANonNumericLogInFailureIsIgnored) {
    Start();
    Frames(1);
    // firstPlay is 0 and nobody agrees, so no log-in of the start-up's own can raise the warning
    // checked below.
    engine::PluginMessages::Post("XiaoMiLogin", "FailedLog", "timeout");
    Frames(2);
    EXPECT_FALSE(Shown("Canvas/Warning_Massage"));
    EXPECT_TRUE(log.Contains("FailedLog: \"timeout\" is not an error code; ignored"));
}

struct LocaleCase {
    // Becomes the test name's suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* lang;
    const char* expected;
};

class StartUpLocaleTest : public StartUpTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(StartUpLocaleTest, TheSystemLanguagePicksTheLocale) {
    engine::Localization::InstallSystemLanguage(std::make_shared<engine::platform::EnvironmentLanguage>());
    // These variables go before LANG and would otherwise decide the language on some machines.
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(v);
    const char* old = std::getenv("LANG");
    // Copied, because setenv may invalidate the text that getenv points to.
    const std::string saved = old ? old : "";
    ::setenv("LANG", GetParam().lang, 1);
    // Begins in the other locale, so the result must come from the start-up: the German case
    // starts in Chinese and has to end in English.
    engine::Localization::SetLocale(GetParam().expected == std::string("English (en)") ? "Chinese (Simplified) (zh)"
                                                                                     : "English (en)");
    engine::Preferences::SetInt("firstPlay", 1);
    Start({.loginSeconds = 0});
    Frames(10);
    EXPECT_EQ(engine::Localization::SelectedLocale(), GetParam().expected);
    // The selected locale is shared by the whole process and would carry over into later tests.
    engine::Localization::SetLocale("English (en)");
    if (old) ::setenv("LANG", saved.c_str(), 1);
    else ::unsetenv("LANG");
}

INSTANTIATE_TEST_SUITE_P(Languages, StartUpLocaleTest,
                         ::testing::Values(LocaleCase{"SimplifiedChinese", "zh_CN.UTF-8", "Chinese (Simplified) (zh)"},
                                           LocaleCase{"TraditionalChinese", "zh_TW.UTF-8", "English (en)"},
                                           LocaleCase{"German", "de_DE.UTF-8", "English (en)"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
