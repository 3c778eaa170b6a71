#include "startup/SdkManager.h"

#include <charconv>

#include "engine/io/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "state/GlobalManager.h"

namespace startup {
namespace {
// The ids are settings of each build; this text is no working id.
constexpr const char* kPlaceholderId = "0";
}  // namespace

SdkManager::SdkManager()
    : app_ID(kPlaceholderId),
      app_Key(kPlaceholderId),
      banner_ID(kPlaceholderId),
      reward_ID(kPlaceholderId),
      interstitialAd_ID(kPlaceholderId) {}

void SdkManager::OnStart() {
    const std::string& scene = GetWorld().ActiveScene();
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
    game::GlobalManager::Instance().SendGetAdRewardEvent();
    engine::Log::Write(msg);
}

void SdkManager::FailedLog(const std::string& errorCode) {
    int32_t code = 0;
    const char* end = errorCode.data() + errorCode.size();
    const auto [at, error] = std::from_chars(errorCode.data(), end, code);
    // Only a whole decimal number is a failure code; anything else is left alone.
    if (error == std::errc() && at == end) game::GlobalManager::Instance().SendAdLoadFailedEvent(code);
    engine::Log::Write(errorCode);
}

void SdkManager::AndroidLog(const std::string& msg) { engine::Log::Write(msg); }

bool SdkManager::OnMessage(std::string_view message, const std::string& argument) {
    if (message == "HostCreateBanner") HostCreateBanner(argument);
    else if (message == "GetReward") GetReward(argument);
    else if (message == "FailedLog") FailedLog(argument);
    else if (message == "AndroidLog") AndroidLog(argument);
    else return false;
    return true;
}

void SdkManager::CallPlugin(std::string_view method, const std::vector<std::string>& /*arguments*/) {
    // Desktop has no advert plug-in: the call is logged and a rewarded advert is watched at once.
    engine::Log::Write("advert plug-in absent: " + std::string(method));
    if (method == "CreateRewardAD") Object().SendMessage("GetReward", "rewarded advert skipped on desktop");
}

}  // namespace startup
