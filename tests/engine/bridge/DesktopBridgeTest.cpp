/*
 * Checks how plug-in messages reach objects in the world, and how the desktop bridge answers calls
 * meant for the Java plug-ins. Posted messages wait in a queue until a world step hands each to
 * the object it names, where a Receiver records it. The bridge takes calls by class and method
 * name, and its log-in and advert results show up at those same receivers after a delay. A test
 * therefore has to run the world between a request and its check. The queue and the quit request
 * are shared by the whole process, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <thread>

#include "engine/bridge/PluginMessages.h"
#include "engine/bridge/desktop/AdvertStandIn.h"
#include "engine/bridge/desktop/DesktopBridge.h"
#include "engine/io/Application.h"
#include "engine/io/Localization.h"
#include "engine/io/Resources.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "support/ShippedLocale.h"

namespace {
using engine::JavaArg;
using engine::PluginMessages;

// Equality leaves the thread out, so expected lists can give it as {}; the thread is checked on
// its own where it matters.
struct Received {
    std::string message, argument;
    std::thread::id thread;
    bool operator==(const Received& o) const { return message == o.message && argument == o.argument; }
};

// Takes every message whose name starts with an upper-case letter, as the
// plug-in receivers do, and remembers it.
class Receiver : public engine::Component {
public:
    std::vector<Received> got;

protected:
    // Returning false refuses the message, which is what leads to the "has no such operation" log
    // line. The cast is needed because isupper is undefined for negative char values.
    bool OnMessage(std::string_view message, const std::string& argument) override {
        if (message.empty() || !std::isupper(static_cast<unsigned char>(message[0]))) return false;
        // The thread noted is the one that delivers the message, not the one that posted it.
        got.push_back({std::string(message), argument, std::this_thread::get_id()});
        return true;
    }
};

class BridgeTest : public ::testing::Test {
protected:
    // The log capture is a member, so it is already listening when this body runs, and tests read
    // it in place of stderr. What an earlier test left in the shared state is cleared before the
    // receivers are made.
    BridgeTest() {
        engine::Log::SetStderr(false);
        PluginMessages::ClearForTests();
        engine::Application::ResetForTests();
        engine::SceneObject& holder = world.CreateObject("Holder");
        // This receiver sits below another object and the log-in one at top level, so delivery by
        // name has to work at both depths.
        receiver = &world.CreateObject("SdkManager", &holder).AddComponent<Receiver>();
        login = &world.CreateObject("XiaoMiLogin").AddComponent<Receiver>();
    }
    ~BridgeTest() override {
        PluginMessages::ClearForTests();
        engine::Application::ResetForTests();
        engine::Log::SetStderr(true);
    }

    void Seconds(double s) { world.RunSeconds(s); }
    // An object already marked as destroyed counts as gone, so callers get null for it as well as
    // for one that was never made.
    engine::SceneObject* StandIn() const {
        auto* o = world.Find(engine::AdvertStandIn::kObjectName);
        return o && !o->IsDestroyed() ? o : nullptr;
    }
    // A failed ASSERT here leaves only this helper, and the calling test goes on. The step at the
    // end lets the click's effect take place before the caller looks again.
    void CloseStandIn() {
        ASSERT_TRUE(StandIn());
        ASSERT_TRUE(StandIn()->Require("Screen/Button_Close").GetComponent<engine::UIButton>()->Click());
        world.Step();
    }

    engine::World world;
    engine::LogCapture log;
    Receiver* receiver = nullptr;
    Receiver* login = nullptr;
    // The short times set the waits in the tests: a log-in answers after 0.5 s and an advert runs
    // for 3 s.
    engine::DesktopBridgeOptions options{.loginReceiver = "XiaoMiLogin", .advertReceiver = "SdkManager",
                                         .loginSeconds = 0.5, .advertSeconds = 3};
};

TEST_F(BridgeTest, MessagesFromAnyThreadReachTheNamedObjectOnTheMainThreadInOrder) {
    std::thread plugin([] {
        for (int i = 0; i < 50; ++i) PluginMessages::Post("SdkManager", "AndroidLog", std::to_string(i));
    });
    // Joining first means all 50 messages are queued before the one step that has to deliver them,
    // in the order they were posted.
    plugin.join();
    world.Step();

    ASSERT_EQ(receiver->got.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(receiver->got[size_t(i)].argument, std::to_string(i));
        EXPECT_EQ(receiver->got[size_t(i)].thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(login->got.empty());
}

TEST_F(BridgeTest, AMessageForAMissingObjectOrOperationIsLoggedAndDropped) {
    // The first message fails because no object has that name. The second finds its object, but
    // the Receiver refuses a name in lower case.
    PluginMessages::Post("Nobody", "GetReward", "");
    PluginMessages::Post("SdkManager", "lowercase", "");
    world.Step();
    world.Step();

    EXPECT_TRUE(receiver->got.empty());
    // Messages that cannot be delivered must leave the queue, or they would pile up there.
    EXPECT_EQ(PluginMessages::Pending(), 0u);
    EXPECT_TRUE(log.Contains("plug-in message GetReward dropped: no object \"Nobody\""));
    EXPECT_TRUE(log.Contains("plug-in message lowercase dropped: \"SdkManager\" has no such operation"));
}

TEST_F(BridgeTest, StandInLogInSucceedsAfterItsMomentAndExitQuits) {
    engine::DesktopBridge bridge(world, options);
    auto store = bridge.NewObject(engine::DesktopBridge::kStoreClass);
    bridge.Call(store, "UserLogin", {JavaArg::Activity(bridge.CurrentActivity())});
    // After 0.4 s the 0.5 s log-in is still pending; the next 0.2 s take it past its time.
    Seconds(0.4);
    EXPECT_TRUE(login->got.empty());
    Seconds(0.2);
    EXPECT_EQ(login->got, (std::vector<Received>{{"XiaomiLoginSeccess", "desktop", {}}}));

    EXPECT_FALSE(engine::Application::QuitRequested());
    bridge.Call(store, "UserExit", {JavaArg::Activity(bridge.CurrentActivity())});
    // The quit request is seen straight after the call, with no step in between.
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(BridgeTest, UnknownClassesAndMethodsAreLoggedLikeMissingJavaCode) {
    engine::DesktopBridge bridge(world, options);
    EXPECT_EQ(bridge.NewObject("com.example.Missing"), nullptr);
    auto advert = bridge.NewObject(engine::DesktopBridge::kAdvertClass);
    bridge.Call(advert, "UserLogin");  // the advert plug-in has no log-in
    // Twice the log-in time, so an answer sent by mistake would have arrived by now.
    Seconds(1);
    EXPECT_TRUE(login->got.empty());
    EXPECT_TRUE(log.Contains("Java bridge: no class com.example.Missing"));
    EXPECT_TRUE(log.Contains("Java bridge: no method UserLogin in com.vardo.mylibrary.MainActivity"));
}

// A failCode of 0 lets the advert show, and another value makes the request fail with that number.
// An empty expected list means that no message may arrive at all.
struct AdvertCase {
    const char* name;
    const char* method;
    int failCode;
    bool closeEarly;
    std::vector<Received> expected;
};

class StandInAdvertTest : public BridgeTest, public ::testing::WithParamInterface<AdvertCase> {};

// Only an advert watched to the end earns GetReward.
TEST_P(StandInAdvertTest, SendsWhatTheRealPlugInWould) {
    const AdvertCase& c = GetParam();
    // Set before the bridge is built, so the bridge has the code from its start.
    options.advertFailCode = c.failCode;
    engine::DesktopBridge bridge(world, options);
    bridge.Call(bridge.NewObject(engine::DesktopBridge::kAdvertClass), c.method, {JavaArg::Text("unit")});
    world.Step();
    if (c.failCode == 0) {
        ASSERT_TRUE(StandIn());
        Seconds(1);
        if (c.closeEarly) CloseStandIn();
    }
    // With the second above this makes 5 s, past the advert's 3 s. A watched advert ends by
    // itself, and after an early close a late reward would still be caught.
    Seconds(4);

    EXPECT_EQ(receiver->got, c.expected);
    EXPECT_EQ(StandIn(), nullptr);
}

// An interstitial reports nothing, whether watched or closed, while a rewarded advert closed early
// sends FailedLog with 1. The names become part of the test names, so they may hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Adverts, StandInAdvertTest,
    ::testing::Values(
        AdvertCase{"RewardedWatched", "CreateRewardAD", 0, false, {{"GetReward", "watched", {}}}},
        AdvertCase{"RewardedClosedEarly", "CreateRewardAD", 0, true, {{"FailedLog", "1", {}}}},
        AdvertCase{"RewardedFailedBySetting", "CreateRewardAD", 7, false, {{"FailedLog", "7", {}}}},
        AdvertCase{"InterstitialWatched", "CreateInterstitialAD", 0, false, {}},
        AdvertCase{"InterstitialClosed", "CreateInterstitialAD", 0, true, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BridgeTest, TheStandInCoversTheScreenAndCountsDown) {
    testsupport::ShippedLocale english("English (en)");
    engine::DesktopBridge bridge(world, options);
    auto advert = bridge.NewObject(engine::DesktopBridge::kAdvertClass);
    bridge.Call(advert, "CreateRewardAD", {JavaArg::Text("unit")});
    bridge.Call(advert, "CreateRewardAD", {JavaArg::Text("unit")});  // one at a time
    world.Step();
    ASSERT_TRUE(StandIn());
    auto* hit = engine::ui::HitTest(world, {540, 1700});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->Object().IsDescendantOf(*StandIn()));
    auto countdown = [&] { return StandIn()->Require("Screen/Countdown").GetComponent<engine::UIText>()->text; };
    EXPECT_EQ(countdown(), "Reward in 3 s");
    // This leaves 1.8 s, shown as 2, so the countdown rounds up.
    Seconds(1.2);
    EXPECT_EQ(countdown(), "Reward in 2 s");
    EXPECT_TRUE(log.Contains("advert stand-in: an advert is already showing; request ignored"));
    Seconds(3);
    // Two requests were made but one result arrives, so the ignored request gets no answer of its
    // own.
    EXPECT_EQ(receiver->got.size(), 1u);
}

// Its texts come from the string table, like every other text the player sees.
TEST_F(BridgeTest, TheStandInSpeaksThePlayersLanguage) {
    struct Case {
        const char *locale, *title, *rewardCountdown, *interstitialCountdown, *close;
    } cases[] = {
        {"English (en)", "STAND-IN ADVERT", "Reward in 3 s", "Ends in 3 s", "Close"},
        {"Chinese (Simplified) (zh)", "模拟广告", "3秒后获得奖励", "3秒后结束", "关闭"},
    };
    engine::DesktopBridge bridge(world, options);
    auto advert = bridge.NewObject(engine::DesktopBridge::kAdvertClass);
    auto text = [&](const char* path) { return StandIn()->Require(path).GetComponent<engine::UIText>()->text; };
    for (const Case& c : cases) {
        // The locale has to be in force before the advert is requested, and it holds for both
        // kinds of advert in this round.
        testsupport::ShippedLocale locale(c.locale);
        for (const char* method : {"CreateRewardAD", "CreateInterstitialAD"}) {
            bridge.Call(advert, method, {JavaArg::Text("unit")});
            world.Step();
            ASSERT_TRUE(StandIn()) << method;
            EXPECT_EQ(text("Screen/Title"), c.title);
            // The conversion to std::string makes this compare the characters; two char pointers
            // would compare by address.
            EXPECT_EQ(text("Screen/Countdown"),
                      method == std::string("CreateRewardAD") ? c.rewardCountdown : c.interstitialCountdown);
            EXPECT_EQ(text("Screen/Button_Close/Text"), c.close);
            // The note's wording is left open. It only must not be the bare key.
            EXPECT_NE(text("Screen/Note"), "Advert_Note");
            // Only one advert shows at a time, so without closing this one the next request would
            // be ignored and the old texts read again.
            CloseStandIn();
        }
    }
}

}  // namespace
