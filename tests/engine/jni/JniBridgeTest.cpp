// The JNI bridge against a real JVM and the test plug-ins in java/.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/bridge/PluginMessages.h"
#include "engine/bridge/jni/JniBridge.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace {
using engine::JavaArg;

constexpr const char* kStore = "com.pelmark.xiaomilibrary.MainActivity";
constexpr const char* kAdvert = "com.vardo.mylibrary.MainActivity";

struct Received {
    std::string message, argument;
    bool onMainThread = false;
};

// Notes for each message whether it came on the thread that built the component, which is the
// test's own thread. The list has no lock, so delivery has to stay on that thread.
class Receiver : public engine::Component {
public:
    std::vector<Received> got;
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& r : got) out.push_back(r.message + " " + r.argument);
        return out;
    }

protected:
    bool OnMessage(std::string_view message, const std::string& argument) override {
        got.push_back({std::string(message), argument, std::this_thread::get_id() == mainThread});
        return true;
    }

private:
    std::thread::id mainThread = std::this_thread::get_id();
};

class JniBridgeTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture is built, so the bridge member can take a ready vm. The
    // tests share this one JVM.
    static void SetUpTestSuite() { vm = engine::JniBridge::StartJvm(SCREW_TEST_PLUGINS); }

    JniBridgeTest() {
        engine::Log::SetStderr(false);
        // The message queue is shared by the whole process, so anything left by an earlier test is
        // dropped before the receivers exist.
        engine::PluginMessages::ClearForTests();
        store = &world.CreateObject("XiaoMiLogin").AddComponent<Receiver>();
        engine::SceneObject& holder = world.CreateObject("GameUI");
        // Sits under a parent, so messages for it must reach an object that is not at the top
        // level.
        advert = &world.CreateObject("ADSdkUI", &holder).AddComponent<Receiver>();
    }
    ~JniBridgeTest() override {
        engine::PluginMessages::ClearForTests();
        engine::Log::SetStderr(true);
    }

    // Frames until `receiver` has `count` messages, for at most five seconds.
    void FramesUntil(const Receiver& receiver, size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The count is a total since the list was last empty, not a number of new messages.
        // Running out of time raises no failure here; the caller's comparison shows what is
        // absent.
        while (receiver.got.size() < count && std::chrono::steady_clock::now() < deadline) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame lets a surplus message arrive, so a duplicate breaks the caller's exact
        // comparison.
        world.Step();
    }

    static inline JavaVM* vm = nullptr;
    engine::World world;
    engine::LogCapture log;
    // Declared after the world and the log, so it is built after them and destroyed before them.
    engine::JniBridge bridge{vm};
    Receiver* store = nullptr;
    Receiver* advert = nullptr;
};

TEST_F(JniBridgeTest, TheStoreLogInAnswersFromItsThreadToTheLogInObjectOnTheMainThread) {
    auto plugin = bridge.NewObject(kStore);
    ASSERT_TRUE(plugin);
    auto activity = bridge.CurrentActivity();
    auto context = bridge.ApplicationContext(activity);
    ASSERT_TRUE(activity && context);

    bridge.Call(plugin, "UserAgreed", {JavaArg::Context(context)});
    // Waiting here keeps the two answers in a known order; the next wait asks for 3 because this
    // message is still in the list.
    FramesUntil(*store, 1);
    bridge.Call(plugin, "UserLogin", {JavaArg::Activity(activity)});
    FramesUntil(*store, 3);

    EXPECT_EQ(store->Texts(), (std::vector<std::string>{"AndroidLog UserAgreed true", "AndroidLog UserLogin true",
                                                        "XiaomiLoginSeccess ok"}));
    for (auto& r : store->got) EXPECT_TRUE(r.onMainThread);
    // Nothing may stray to the other receiver: messages are addressed to one object.
    EXPECT_TRUE(advert->got.empty());
}

TEST_F(JniBridgeTest, AdvertCallsCarryTheirTextsBothWaysAndAnswerInOrder) {
    auto plugin = bridge.NewObject(kAdvert);
    auto activity = bridge.CurrentActivity();
    bridge.Call(plugin, "init",
                {JavaArg::Text("应用-😀"), JavaArg::Text(""), JavaArg::Context(bridge.ApplicationContext(activity)),
                 JavaArg::Activity(activity)});
    FramesUntil(*advert, 2);
    // The two spaces in a row surround the empty text, which must arrive as empty. The emoji takes
    // 4 bytes in UTF-8 but 6 in JNI's modified UTF-8, so it shows whether the conversion is right
    // both ways.
    EXPECT_EQ(advert->Texts(), (std::vector<std::string>{"AndroidLog init 应用-😀  true true", "HostCreateBanner banner wanted"}));

    // Emptied so that position i in the list lines up with the number i that the plug-in sends.
    advert->got.clear();
    bridge.Call(plugin, "Burst", {JavaArg::Text("200")});
    FramesUntil(*advert, 200);
    // Stops the test on a wrong count, since the loop below indexes 200 entries.
    ASSERT_EQ(advert->got.size(), 200u);
    for (size_t i = 0; i < 200; ++i) EXPECT_EQ(advert->got[i].argument, std::to_string(i));
}

TEST_F(JniBridgeTest, MissingJavaCodeAndJavaExceptionsAreLoggedNotFatal) {
    EXPECT_EQ(bridge.NewObject("com.example.Missing"), nullptr);
    auto plugin = bridge.NewObject(kAdvert);
    bridge.Call(plugin, "CreateRewardAD");  // wrong signature: the method takes the unit id
    bridge.Call(plugin, "Fail");
    bridge.Call(nullptr, "Noop");
    // A pending Java exception would spoil later JNI calls, so this call shows that the one from
    // Fail was cleared.
    bridge.Call(plugin, "Echo", {JavaArg::Text("still working")});
    world.Step();

    EXPECT_TRUE(log.Contains("Java bridge: no class com.example.Missing"));
    EXPECT_TRUE(log.Contains("Java bridge: no method com.vardo.mylibrary.MainActivity.CreateRewardAD()V"));
    EXPECT_TRUE(log.Contains("java.lang.IllegalStateException: plug-in broke"));
    EXPECT_TRUE(log.Contains("Java bridge: Noop called on no object"));
    // Exactly one message: the failed calls before Echo delivered nothing.
    ASSERT_EQ(advert->got.size(), 1u);
    EXPECT_EQ(advert->got[0].argument, "still working");
}

}  // namespace
