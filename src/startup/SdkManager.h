#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class JavaObject;
}

namespace startup {

// Which advert plug-in class the bridge creates.
enum class SdkTypeState : int32_t { Honor = 0, XiaoMi = 1 };

// The bridge to the advert plug-in: forwards banner, rewarded and interstitial
// requests to it and takes its messages (reward earned, failure, banner request,
// log text), which arrive as named messages to this component's object.
class SdkManager : public engine::Component {
public:
    SdkManager();

    std::shared_ptr<engine::JavaObject> javaObject;
    SdkTypeState sdkType = SdkTypeState::Honor;
    std::string app_ID;
    std::string app_Key;
    std::string banner_ID;
    std::string reward_ID;
    std::string interstitialAd_ID;

    void ShowRewardedAd();
    void ShowInterstitialAd();
    void ShowBannerAd();
    void HideBannerAd();
    void CreateBannerAd();

    // Messages from the plug-in.
    void HostCreateBanner(const std::string& msg);
    void GetReward(const std::string& msg);
    void FailedLog(const std::string& errorCode);
    void AndroidLog(const std::string& msg);

protected:
    void OnStart() override;
    bool OnMessage(std::string_view message, const std::string& argument) override;

private:
    // Calls a method of the plug-in object.
    void CallPlugin(std::string_view method, const std::vector<std::string>& arguments);
};

}  // namespace startup
