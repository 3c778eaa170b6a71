// The advert interface on desktop: plug-in messages, reward settlement, the failure
// window and the banner calls of a starting bridge.
#include <gtest/gtest.h>

#include "board/PlayHarness.h"
#include "engine/io/Localization.h"
#include "engine/io/Log.h"
#include "engine/ui/UI.h"
#include "startup/SdkManager.h"
#include "startup/SdkUI.h"

namespace {
std::string SixColours(const TempFolder& folder) { return WriteLevel(folder, SideBySide(2, 3, 3), 6); }

// Dereferences the result without a check, so the running scene must hold an object of this name.
engine::SceneObject& Advert(BoardRun& run) { return *run.World().Find("ADSdkUI"); }
}  // namespace

TEST(Advert, AFailureCodeOpensTheWarningWindowOnThePlayScreen) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1");
    Advert(run).SendMessage("FailedLog", "3");
    run.Do("frames 1");
    engine::SceneObject* text = run.World().Find("Canvas/GameUI/Warning_Massage/Window/Text");
    // An ASSERT, since the next line reads through the pointer.
    ASSERT_NE(text, nullptr);
    const std::string shown = text->GetComponent<engine::UIText>()->text;
    EXPECT_EQ(shown, engine::Localization::Get("UILocalization", "Warning_NetFailed") + "Error Code:3");
    EXPECT_EQ(run.State()["windows"], (json{"Warning_Massage"}));
    EXPECT_TRUE(run.Logged("3"));
}

TEST(Advert, AFailureTextThatIsNoNumberIsOnlyLogged) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1");
    // A trailing letter, nothing at all, a sign without digits, and a number beyond 32 bits: none
    // is a code, so none may open the window.
    for (const char* text : {"3x", "", "-", "99999999999"}) Advert(run).SendMessage("FailedLog", text);
    run.Do("frames 1");
    EXPECT_EQ(run.World().Find("Canvas/GameUI/Warning_Massage"), nullptr);
}

TEST(Advert, ARewardWithoutANewPressSettlesTheSameKindAgain) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1");
    game::GlobalManager::Instance().addOutPointNum = 0;
    run.Do("press Bottom_ButtonGroup/Item_AddOutPoint");
    // Has to hold before the late message is sent: the 7 below means one more than this first
    // reward only if the press has already paid.
    ASSERT_EQ(run.State()["maxOutPointNum"], 6);
    // The text names no kind of reward. The kind comes from NowReward, which the press left at
    // AddOutPoint and which settling does not clear, so the limit goes from 6 to 7.
    Advert(run).SendMessage("GetReward", "late message");
    EXPECT_EQ(run.State()["maxOutPointNum"], 7);
    EXPECT_EQ(Advert(run).GetComponent<startup::SdkUI>()->NowReward, startup::RewardState::AddOutPoint);
}

TEST(Advert, TheBridgeHidesTheBannerOnlyInThePlayAndMenuScenes) {
    engine::World world;
    for (const char* scene : {"GameScene", "MainScene", "Other"})
        world.RegisterScene(scene, [](engine::World& w) { w.CreateObject("Sdk").AddComponent<startup::SdkManager>(); });
    engine::LogCapture log;
    for (const char* scene : {"GameScene", "MainScene", "Other"}) {
        world.LoadSceneNow(scene);
        // The scene needs this step after loading for its bridge to start and make its banner
        // call.
        world.Step();
        EXPECT_EQ(log.Contains("HideBannerAD"), std::string_view(scene) != "Other") << scene;
        // Empties the log between scenes. Otherwise the line logged in MainScene would still be
        // there when Other is checked, and that check would fail.
        log.TakeLines();
    }
}

TEST(Advert, TheTurntableIsPaidByAMessageToItsWindow) {
    // Stands in for the real window and counts the one message that pays. The comparison adds 1 or
    // 0, so another message would be accepted without being counted.
    struct Turntable : engine::Component {
        int spins = 0;
        bool OnMessage(std::string_view message, const std::string&) override {
            spins += message == "ShareGetTimeButton";
            return true;
        }
    };
    game::GlobalManager::ResetForTests();
    engine::World world;
    engine::SceneObject& window = world.CreateObject("TurntableUI");
    auto& turntable = window.AddComponent<Turntable>();
    engine::SceneObject& advert = world.CreateObject("Sdk");
    advert.AddComponent<startup::SdkManager>();
    auto& sdk = advert.AddComponent<startup::SdkUI>();
    // Set before the first step, so the window is known by the time the button is used.
    sdk.turntableUI = window.Ref();
    world.Step();
    // The press merely notes which reward is wanted; GetReward, sent below, is what makes the
    // window receive its message.
    sdk.Btn_Turntable();
    EXPECT_EQ(turntable.spins, 0) << "nothing before the plug-in reports the reward";
    advert.SendMessage("GetReward", "watched");
    EXPECT_EQ(turntable.spins, 1);
}
