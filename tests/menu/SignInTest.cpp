// Daily sign-in: one card a calendar day of the device clock, in order, no wrap-around.
#include "menu/MenuHarness.h"
#include "engine/io/Localization.h"
#include "menu/SignInUI.h"

using menutest::kDayMs;
using menutest::MenuRun;

namespace {
// The static string keeps the returned pointer valid after the call, but the next call overwrites
// it. Callers therefore turn the result into a std::string at once and never hold two of them.
// Days count from 1.
const char* Card(int day) {
    static std::string path;
    path = "Win_SignIn/Window/Days/Day-" + std::to_string(day);
    return path.c_str();
}
// The button counts as enabled only if it takes presses and its NoGet overlay is hidden, so a
// state where the two disagree reads as disabled.
bool GetEnabled(MenuRun& run) {
    return run.Get<engine::UIButton>("Win_SignIn/Window/Button_Get").interactable &&
           !run.Part("Win_SignIn/Window/Button_Get/NoGet").ActiveSelf();
}
}  // namespace

TEST(SignIn, ANewRecordEnablesOnlyTheFirstCard) {
    MenuRun run;
    run.Press("Top_ButtonGroup/Button_SignIn");
    EXPECT_EQ(run.Get<engine::UIText>("Win_SignIn/Window/Hint").text, engine::L("SignIn_Hint"));
    // A card that is not yet due can still be highlighted; only the collect button stays disabled.
    run.Press(Card(2));
    EXPECT_TRUE(run.Part(std::string(Card(2)) + "/IsChoose").ActiveSelf()) << "highlighted";
    EXPECT_FALSE(GetEnabled(run));
    run.Press(Card(1));
    EXPECT_FALSE(run.Part(std::string(Card(2)) + "/IsChoose").ActiveSelf()) << "one highlight at a time";
    EXPECT_TRUE(GetEnabled(run));
}

TEST(SignIn, CollectingGrantsTheCardAndTheNextOneWaitsForTheNextDate) {
    MenuRun run;
    run.Press("Top_ButtonGroup/Button_SignIn");
    run.Press(Card(1));
    run.Press("Win_SignIn/Window/Button_Get");
    EXPECT_EQ(run.Global().addOutPointNum, 1);
    EXPECT_EQ(run.Global().nowSignInDay, 1);
    EXPECT_TRUE(run.Get<menu::PrizeData>(Card(1)).isGet);
    EXPECT_EQ(run.Get<engine::UIText>("Win_Massage/Text").text, "Get Seccess!");
    EXPECT_EQ(run.Windows(), json::array({"Win_SignIn", "Win_Massage"})) << "one message, listed once";
    EXPECT_FALSE(GetEnabled(run));

    run.Press(Card(2));
    EXPECT_FALSE(GetEnabled(run)) << "same date: nothing more today";
    // The clock starts at noon, so half a day less one millisecond stays within the same date. The
    // next millisecond brings the new date only 12 hours after the first card was collected, which
    // shows that the date decides and not a span of 24 hours.
    run.clockMs += menutest::kDayMs / 2 - 1;  // 23:59:59.999 the same day
    run.Press(Card(2));
    EXPECT_FALSE(GetEnabled(run));
    run.clockMs += 1;  // midnight
    // The card is pressed again after each clock change, so the button is judged against the new
    // time.
    run.Press(Card(2));
    EXPECT_TRUE(GetEnabled(run)) << "the next calendar day";
    run.Press("Win_SignIn/Window/Button_Get");
    EXPECT_EQ(run.Global().destroyPlaneNum, 1);
}

TEST(SignIn, PressingTheHighlightedCardClicksAgainAndACollectedCardIsIgnored) {
    MenuRun run([](auto& g) { g.nowSignInDay = 1; });
    run.Press("Top_ButtonGroup/Button_SignIn");
    EXPECT_TRUE(run.Get<menu::PrizeData>(Card(1)).isGet) << "marked collected when the window first starts";
    // Lets the click that opened the window end, so the counts below hold card presses only.
    run.Do("wait 2.5");
    run.Press(Card(2));
    run.Press(Card(2));
    EXPECT_EQ(run.Clicks(), 2);
    EXPECT_TRUE(run.Part(std::string(Card(2)) + "/IsChoose").ActiveSelf());
    EXPECT_TRUE(GetEnabled(run));
    run.Press(Card(1));
    EXPECT_EQ(run.Clicks(), 2) << "a collected card makes no sound";
    EXPECT_TRUE(run.Part(std::string(Card(2)) + "/IsChoose").ActiveSelf()) << "and changes nothing";
    EXPECT_TRUE(GetEnabled(run));
}

TEST(SignIn, ACardOfTwoDestroyPlaneItemsAddsExactlyTwo) {
    // With four cards collected the fifth is next in order, which is the card this test needs.
    MenuRun run([](auto& g) { g.nowSignInDay = 4; });
    run.Press("Top_ButtonGroup/Button_SignIn");
    auto& card = run.Get<menu::PrizeData>(Card(5));
    // These two checks pin the card's own data first, so a changed layout stops the test here
    // instead of looking like a wrong grant below.
    ASSERT_EQ(card.NowPrize, menu::PrizeState::DestroyPlane);
    ASSERT_EQ(card.prizeNum, 2);
    EXPECT_EQ(run.Get<engine::UIText>(std::string(Card(5)) + "/PrizeNum").text, "x2");
    EXPECT_EQ(run.Get<engine::UIImage>(std::string(Card(5)) + "/PrizeImage").sprite, "Texture/Prize/DestroyPlane");
    run.Press(Card(5));
    run.Press("Win_SignIn/Window/Button_Get");
    EXPECT_EQ(run.Global().destroyPlaneNum, 2);
    EXPECT_EQ(run.Global().taskEarnNum, 0) << "sign-in prizes do not count for the weekly tasks";
}

TEST(SignIn, AfterTheLastCardNoCardEnablesTheButton) {
    MenuRun run([](auto& g) { g.nowSignInDay = 7; });
    // Moving three days on rules out the date as the reason for the refusal: what disables the
    // button is that all seven cards are collected.
    run.clockMs += 3 * kDayMs;
    run.Press("Top_ButtonGroup/Button_SignIn");
    EXPECT_EQ(run.Get<engine::UIText>("Win_SignIn/Window/Hint").text, engine::L("SignIn_Done")) << "no call to come back";
    for (int day = 1; day <= 7; ++day) {
        run.Press(Card(day));
        EXPECT_FALSE(GetEnabled(run)) << "day " << day;
    }
}
