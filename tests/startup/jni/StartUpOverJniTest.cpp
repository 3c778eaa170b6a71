// The start-up and the advert settlement over the JNI bridge on a real JVM, with
// the tests' Java plug-ins answering from their own threads: the game's own
// components, not stand-ins, on both sides of the bridge.
#include <gtest/gtest.h>

#include "board/GameCtrl.h"
#include "engine/bridge/jni/JniBridge.h"
#include "engine/io/Preferences.h"
#include "startup/SdkUI.h"
#include "startup/StartUpSupport.h"

namespace {

class StartUpOverJni : public startuptest::StartUpTest {
protected:
    static void SetUpTestSuite() { vm = engine::JniBridge::StartJvm(SCREW_TEST_PLUGINS); }

    void StartOverJni() {
        session.emplace(content::SessionOptions{.dataDir = folder.path.string(), .scene = "StartScene"});
        engine::JavaBridge::Install(std::make_shared<engine::JniBridge>(vm));
        session->StartPlay();
    }

    static inline JavaVM* vm = nullptr;
};

TEST_F(StartUpOverJni, AReturningPlayerReachesThePlayScreenAndAWatchedAdvertPays) {
    engine::Preferences::SetInt("firstPlay", 1);
    StartOverJni();
    ASSERT_TRUE(FramesUntil([&] { return Scene() == "GameScene"; })) << "the log-in answer from Java led on";
    EXPECT_TRUE(log.Contains("UserLogin true")) << "the store plug-in got the activity";
    // "init" made the plug-in ask for a banner (HostCreateBanner), which the bridge created.
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("CreateBannerAD") && log.Contains("HideBannerAD"); }));

    auto* ctrl = World().FindComponent<board::GameCtrl>();
    auto* sdk = World().FindComponent<startup::SdkUI>();
    ASSERT_TRUE(ctrl && sdk);
    const int before = ctrl->maxOutPointNum;
    sdk->Btn_AddOutPoint();
    EXPECT_EQ(ctrl->maxOutPointNum, before) << "paid only when the plug-in reports the reward";
    ASSERT_TRUE(FramesUntil([&] { return ctrl->maxOutPointNum == before + 1; }));
    Frames(30);
    EXPECT_EQ(ctrl->maxOutPointNum, before + 1) << "paid once";
}

}  // namespace
