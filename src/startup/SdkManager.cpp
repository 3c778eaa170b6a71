/*
 * Passes advert requests to a Java plug-in object and turns the messages it sends back into game
 * events. OnStart has to run before any request, because it sets the javaObject that CallPlugin
 * uses; the object is also kept in GlobalManager, which outlives the scene. Requests go out
 * through CallPlugin with the ids copied in the constructor. Messages come in through OnMessage,
 * where a reward is raised as GetAdRewardEvent and a failure goes to ReportPluginFailure.
 */
#include "startup/SdkManager.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/io/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "startup/AdvertSettings.h"
#include "startup/ErrorCode.h"
#include "state/GlobalManager.h"

namespace startup {
using engine::JavaArg;
using engine::JavaBridge;

namespace {
// Any value other than XiaoMi, not just Honor, falls to the second class.
const char* PluginClass(SdkTypeState type) {
    return type == SdkTypeState::XiaoMi ? "com.pelmark.xiaomilibrary.MainActivity" : "com.vardo.mylibrary.MainActivity";
}
}  // namespace

// The ids are settings of each build (data/adverts.json), never built in.
SdkManager::SdkManager() {
    const AdvertSettings settings = AdvertSettings::Kept();
    app_ID = settings.app_ID;
    app_Key = settings.app_Key;
    banner_ID = settings.banner_ID;
    reward_ID = settings.reward_ID;
    interstitialAd_ID = settings.interstitialAd_ID;
}

void SdkManager::OnStart() {
    auto& global = game::GlobalManager::Instance();
    // On this path sdkType, app_ID and app_Key have no effect: the kept object stays as the first
    // OnStart made it.
    if (global.javaObject) {
        javaObject = global.javaObject;
    } else {
        // The plug-in is made and initialised once per process; later scenes reuse it.
        auto& bridge = JavaBridge::Get();
        javaObject = bridge.NewObject(PluginClass(sdkType));
        auto activity = bridge.CurrentActivity();
        auto context = bridge.ApplicationContext(activity);
        // The Java method is matched by its parameters, so the order and kinds here (two texts,
        // context, activity) have to agree with the plug-in's init.
        bridge.Call(javaObject, "init",
                    {JavaArg::Text(app_ID), JavaArg::Text(app_Key), JavaArg::Context(context), JavaArg::Activity(activity)});
        global.javaObject = javaObject;
    }
    const std::string& scene = GetWorld().ActiveScene();
    // Runs on both paths above and needs javaObject set by then. A plug-in object kept from an
    // earlier scene may still have its banner up.
    if (scene == "MainScene" || scene == "GameScene") HideBannerAd();
}

void SdkManager::ShowRewardedAd() { CallPlugin("CreateRewardAD", {reward_ID}); }
void SdkManager::ShowInterstitialAd() { CallPlugin("CreateInterstitialAD", {interstitialAd_ID}); }
void SdkManager::ShowBannerAd() { CallPlugin("ShowBannerAD", {}); }
void SdkManager::HideBannerAd() { CallPlugin("HideBannerAD", {}); }
void SdkManager::CreateBannerAd() { CallPlugin("CreateBannerAD", {banner_ID}); }

void SdkManager::HostCreateBanner(const std::string& msg) {
    engine::Log::Write(msg);
    CreateBannerAd();
}

void SdkManager::GetReward(const std::string& msg) {
    // Raise calls the subscribers directly, so the reward is settled before the text is logged;
    // msg plays no part in the payment.
    game::GlobalManager::Instance().SendGetAdRewardEvent();
    engine::Log::Write(msg);
}

void SdkManager::FailedLog(const std::string& errorCode) { ReportPluginFailure(errorCode); }

void SdkManager::AndroidLog(const std::string& msg) { engine::Log::Write(msg); }

// Returns true for a name handled here and false for an unknown one, so the caller can tell the
// two apart.
bool SdkManager::OnMessage(std::string_view message, const std::string& argument) {
    if (message == "HostCreateBanner") HostCreateBanner(argument);
    else if (message == "GetReward") GetReward(argument);
    else if (message == "FailedLog") FailedLog(argument);
    else if (message == "AndroidLog") AndroidLog(argument);
    else return false;
    return true;
}

// Each string becomes one Java text argument in the same order. ShowRewardedAd thus sends one
// argument, reward_ID, while ShowBannerAd's empty list makes a call without arguments.
void SdkManager::CallPlugin(std::string_view method, const std::vector<std::string>& arguments) {
    std::vector<JavaArg> args;
    for (const auto& text : arguments) args.push_back(JavaArg::Text(text));
    JavaBridge::Get().Call(javaObject, std::string(method), args);
}

}  // namespace startup
