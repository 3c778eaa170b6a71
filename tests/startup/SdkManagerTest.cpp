// The advert bridge over the desktop stand-ins: one plug-in per process, and
// nothing paid without a watched advert.
#include <gtest/gtest.h>

#include "board/PlayHarness.h"
#include "engine/bridge/desktop/DesktopBridge.h"
#include "engine/io/Localization.h"
#include "engine/io/Log.h"
#include "engine/ui/UI.h"
#include "startup/SdkManager.h"

namespace {

// Every call the bridge is asked to make, as "new Class" or "method".
class CallLog final : public engine::JavaBridge {
public:
    std::vector<std::string> calls;
    std::shared_ptr<engine::JavaObject> NewObject(const std::string& className) override {
        calls.push_back("new " + className);
        return std::make_shared<engine::JavaObject>(className);
    }
    std::shared_ptr<engine::JavaObject> CurrentActivity() override {
        return std::make_shared<engine::JavaObject>("android.app.Activity");
    }
    std::shared_ptr<engine::JavaObject> ApplicationContext(const std::shared_ptr<engine::JavaObject>&) override {
        return std::make_shared<engine::JavaObject>("android.content.Context");
    }
    void Call(const std::shared_ptr<engine::JavaObject>&, const std::string& method,
              const std::vector<engine::JavaArg>&) override {
        calls.push_back(method);
    }
};

TEST(SdkManager, ThePlugInIsMadeOnceAndEachStartHidesTheBannerOnlyInPlayAndMenu) {
    game::GlobalManager::ResetForTests();
    auto bridge = std::make_shared<CallLog>();
    engine::JavaBridge::Install(bridge);
    engine::World world;
    for (const char* scene : {"StartScene", "GameScene", "MainScene"})
        world.RegisterScene(scene, [](engine::World& w) { w.CreateObject("ADSdkUI").AddComponent<startup::SdkManager>(); });
    for (const char* scene : {"StartScene", "GameScene", "MainScene", "StartScene"}) {
        world.LoadSceneNow(scene);
        world.Step();
    }
    engine::JavaBridge::Install(nullptr);

    EXPECT_EQ(bridge->calls,
              (std::vector<std::string>{"new com.vardo.mylibrary.MainActivity", "init", "HideBannerAD", "HideBannerAD"}));
    EXPECT_TRUE(game::GlobalManager::Instance().javaObject);
    game::GlobalManager::ResetForTests();
}

// What a rewarded advert can change on the play screen.
json Paid(BoardRun& run) {
    const json state = run.State();
    int filled = 0;
    for (auto& p : state["outPoints"]) filled += !p.is_null();
    return {{"maxOutPointNum", state["maxOutPointNum"]}, {"choosePlane", state["choosePlane"]},
            {"limitBoxNum", state["limitBoxNum"]},       {"unlockButtons", state["hud"]["unlockButtons"]},
            {"filledOutPoints", filled},                 {"lost", state["lost"]}};
}

// One rewarded advert on the play screen, watched to the end or closed early.
struct RewardCase {
    const char* name;
    int filledBefore;    // out points filled first (5 loses the level)
    const char* button;  // what asks for the advert
    bool closeEarly;
    json paid;           // what changes once the advert has been watched
};

class StandInAdvertOnThePlayScreen : public ::testing::TestWithParam<RewardCase> {};

// Each kind pays exactly its own reward, once, and only for a watched advert;
// closed early, the failure window says so and nothing is paid.
TEST_P(StandInAdvertOnThePlayScreen, PaysItsOwnRewardOnceAndOnlyWhenWatched) {
    const RewardCase& c = GetParam();
    TempFolder folder;
    BoardRun run(WriteLevel(folder, SideBySide(2, 3, 3), 6));
    engine::JavaBridge::Install(std::make_shared<engine::DesktopBridge>(
        run.World(), engine::DesktopBridgeOptions{.advertReceiver = "ADSdkUI", .advertSeconds = 2}));
    auto& global = game::GlobalManager::Instance();
    global.addOutPointNum = global.destroyPlaneNum = global.clearOutPointNum = 0;
    run.Do("wait 1");
    FillOutPoints(run, c.filledBefore);
    const json before = Paid(run);

    run.Do(std::string("press ") + c.button + "\nwait 1");
    const json state = run.State();
    EXPECT_EQ(Paid(run), before) << "nothing while the advert plays";
    EXPECT_NE(std::find(state["windows"].begin(), state["windows"].end(), "AdvertStandIn"), state["windows"].end());
    if (c.closeEarly) run.Do("press AdvertStandIn/Screen/Button_Close");
    run.Do("wait 3\nsettle");

    json expected = before;
    expected.update(c.paid);
    EXPECT_EQ(Paid(run), expected);
    run.Do("wait 3\nsettle");
    EXPECT_EQ(Paid(run), expected) << "paid once";
    engine::SceneObject* warning = run.World().Find("Canvas/GameUI/Warning_Massage/Window/Text");
    ASSERT_EQ(warning != nullptr, c.closeEarly);
    if (warning) {
        EXPECT_TRUE(warning->GetComponent<engine::UIText>()->text.ends_with("Error Code:1"));
    }
    engine::JavaBridge::Install(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Adverts, StandInAdvertOnThePlayScreen,
    ::testing::Values(
        RewardCase{"AddOutPoint", 0, "Bottom_ButtonGroup/Item_AddOutPoint", false, {{"maxOutPointNum", 6}}},
        RewardCase{"DestroyPlane", 0, "Bottom_ButtonGroup/Item_DestroyPlane", false, {{"choosePlane", true}}},
        RewardCase{"ClearOutPoint", 2, "Bottom_ButtonGroup/Item_ClearOutPoint", false, {{"filledOutPoints", 0}}},
        RewardCase{"UnlockBox", 0, "Button_UnlockBox_3", false, {{"limitBoxNum", 3}, {"unlockButtons", {2}}}},
        // The box dealt on the opened position takes the waiting screws of its colour.
        RewardCase{"Rivive", 5, "Win_Lose/Window/Button_Revive", false,
                   {{"limitBoxNum", 3}, {"unlockButtons", {3}}, {"lost", false}, {"filledOutPoints", 1}}},
        RewardCase{"AddOutPointClosedEarly", 0, "Bottom_ButtonGroup/Item_AddOutPoint", true, json::object()},
        RewardCase{"RiviveClosedEarly", 5, "Win_Lose/Window/Button_Revive", true, json::object()}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
