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

struct WatchCase {
    const char* name;
    bool closeEarly;
    int addedOutPoints;
    bool failureWindow;
};

class StandInAdvertOnThePlayScreen : public ::testing::TestWithParam<WatchCase> {};

// An out point paid with an advert: watched, it is added once; closed early,
// the failure window says so and nothing is added.
TEST_P(StandInAdvertOnThePlayScreen, PaysOnlyAWatchedAdvertAndOnlyOnce) {
    const WatchCase& c = GetParam();
    TempFolder folder;
    BoardRun run(WriteLevel(folder, SideBySide(2, 3, 3), 6));
    engine::JavaBridge::Install(std::make_shared<engine::DesktopBridge>(
        run.World(), engine::DesktopBridgeOptions{.advertReceiver = "ADSdkUI", .advertSeconds = 2}));
    game::GlobalManager::Instance().addOutPointNum = 0;
    run.Do("wait 1");
    const int before = run.State()["maxOutPointNum"];

    run.Do("press Bottom_ButtonGroup/Item_AddOutPoint\nwait 1");
    json state = run.State();
    EXPECT_EQ(state["maxOutPointNum"], before) << "nothing while the advert plays";
    EXPECT_NE(std::find(state["windows"].begin(), state["windows"].end(), "AdvertStandIn"), state["windows"].end());
    if (c.closeEarly) run.Do("press AdvertStandIn/Screen/Button_Close");
    run.Do("wait 3");

    state = run.State();
    EXPECT_EQ(state["maxOutPointNum"], before + c.addedOutPoints);
    engine::SceneObject* warning = run.World().Find("Canvas/GameUI/Warning_Massage/Window/Text");
    ASSERT_EQ(warning != nullptr, c.failureWindow);
    if (warning) {
        EXPECT_TRUE(warning->GetComponent<engine::UIText>()->text.ends_with("Error Code:1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Adverts, StandInAdvertOnThePlayScreen,
                         ::testing::Values(WatchCase{"Watched", false, 1, false},
                                           WatchCase{"ClosedEarly", true, 0, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
