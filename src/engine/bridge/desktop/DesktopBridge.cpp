/*
 * Plays the Java plug-ins on a desktop by matching class and method names. The objects it hands
 * out are plain JavaObjects that carry nothing but a class name. Call tries the advert methods
 * first and the store methods second; each group returns whether it knew the name, so that an
 * unknown one can be logged. Outcomes come from the options and travel back through
 * PluginMessages.
 */
#include "engine/bridge/desktop/DesktopBridge.h"

#include "engine/bridge/PluginMessages.h"
#include "engine/bridge/desktop/AdvertStandIn.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"

namespace engine {

// The world is kept by reference and must outlive the bridge.
DesktopBridge::DesktopBridge(World& w, DesktopBridgeOptions o) : world(w), options(std::move(o)) {}

std::shared_ptr<JavaObject> DesktopBridge::NewObject(const std::string& className) {
    if (className != kStoreClass && className != kAdvertClass) {
        Log::Write("Java bridge: no class " + className);
        return nullptr;
    }
    return std::make_shared<JavaObject>(className);
}

std::shared_ptr<JavaObject> DesktopBridge::CurrentActivity() { return std::make_shared<JavaObject>("android.app.Activity"); }

std::shared_ptr<JavaObject> DesktopBridge::ApplicationContext(const std::shared_ptr<JavaObject>& activity) {
    // A missing activity gives a missing context, so the failure passes down the chain to whoever
    // uses the result.
    return activity ? std::make_shared<JavaObject>("android.content.Context") : nullptr;
}

// Methods are recognised by name alone; the arguments play no part here.
void DesktopBridge::Call(const std::shared_ptr<JavaObject>& object, const std::string& method,
                         const std::vector<JavaArg>&) {
    // Must come before the lookup below, which reads the object's class name.
    if (!object) {
        Log::Write("Java bridge: " + method + " called on no object");
        return;
    }
    // The store's plug-in class also carries the advert methods.
    const bool known = CallAdvert(method) || (object->ClassName() == kStoreClass && CallStore(method));
    if (!known) Log::Write("Java bridge: no method " + method + " in " + object->ClassName());
}

// The result says whether the name is an advert method, not whether an advert was shown.
bool DesktopBridge::CallAdvert(const std::string& method) {
    if (method == "init" || method == "CreateBannerAD" || method == "ShowBannerAD" || method == "HideBannerAD") {
        Log::Write("advert stand-in: " + method);
    } else if (method == "CreateRewardAD") {
        Log::Write("advert stand-in: " + method);
        // The fail code is tested before the duration: with advertFailCode 3 and advertSeconds 0
        // the receiver gets FailedLog "3", not GetReward.
        if (options.advertFailCode != 0)
            PluginMessages::Post(options.advertReceiver, "FailedLog", std::to_string(options.advertFailCode));
        else if (options.advertSeconds == 0)
            PluginMessages::Post(options.advertReceiver, "GetReward", "skipped");
        else
            AdvertStandIn::Show(world, {options.advertReceiver, options.advertSeconds, true, kClosedEarlyCode});
    } else if (method == "CreateInterstitialAD") {
        Log::Write("advert stand-in: " + method);
        // With 0 seconds an interstitial is only logged, since no receiver waits for an answer to
        // it.
        if (options.advertSeconds > 0)
            AdvertStandIn::Show(world, {options.advertReceiver, options.advertSeconds, false, kClosedEarlyCode});
    } else {
        return false;
    }
    return true;
}

bool DesktopBridge::CallStore(const std::string& method) {
    if (method == "UserAgreed") {
        Log::Write("store log-in stand-in: the player agreed to the terms");
    } else if (method == "UserLogin") {
        // Either outcome arrives loginSeconds after the first frame that sees it, so the caller
        // has long returned. The method names are text looked up on the receiver: change a letter
        // on one side only and Deliver drops the answer.
        if (options.loginFailCode != 0)
            PluginMessages::Post(options.loginReceiver, "FailedLog", std::to_string(options.loginFailCode),
                                 options.loginSeconds);
        else
            PluginMessages::Post(options.loginReceiver, "XiaomiLoginSeccess", "desktop", options.loginSeconds);
    } else if (method == "UserExit") {
        Application::Quit();
    } else {
        return false;
    }
    return true;
}

}  // namespace engine
