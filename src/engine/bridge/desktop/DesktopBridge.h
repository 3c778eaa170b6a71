#pragma once
#include <memory>
#include <string>

#include "engine/bridge/JavaBridge.h"

namespace engine {

class World;

// How the desktop stand-ins behave. The receivers are the scene objects the
// real plug-ins send their messages to.
struct DesktopBridgeOptions {
    std::string loginReceiver;        // object carrying the store log-in bridge
    std::string advertReceiver;       // object carrying the advert bridge
    double loginSeconds = 0.2;        // how long the stand-in log-in takes
    int loginFailCode = 0;            // not 0: every log-in fails with this code
    int advertSeconds = 5;            // countdown of the stand-in advert; 0 skips it, as if watched
    int advertFailCode = 0;           // not 0: every rewarded advert fails with this code
};

// The Java bridge of the desktop game: the store log-in plug-in and the advert
// plug-ins are played by C++ stand-ins that answer with the same messages.
//   store log-in: "UserLogin" succeeds (XiaomiLoginSeccess) after loginSeconds, or
//     fails (FailedLog with loginFailCode); "UserExit" quits the app.
//   adverts: "CreateRewardAD" shows a full-screen stand-in advert with a countdown
//     and a close button; watched to the end it sends GetReward, closed early
//     FailedLog with kClosedEarlyCode; with advertFailCode set it fails at once with
//     that code; with advertSeconds 0 it counts as watched at once (for tests and
//     testers). "CreateInterstitialAD" shows the same stand-in and sends nothing.
//     The banner calls are logged only.
class DesktopBridge final : public JavaBridge {
public:
    static constexpr const char* kStoreClass = "com.pelmark.xiaomilibrary.MainActivity";
    static constexpr const char* kAdvertClass = "com.vardo.mylibrary.MainActivity";
    static constexpr int kClosedEarlyCode = 1;

    DesktopBridge(World& world, DesktopBridgeOptions options);

    std::shared_ptr<JavaObject> NewObject(const std::string& className) override;
    std::shared_ptr<JavaObject> CurrentActivity() override;
    std::shared_ptr<JavaObject> ApplicationContext(const std::shared_ptr<JavaObject>& activity) override;
    void Call(const std::shared_ptr<JavaObject>& object, const std::string& method,
              const std::vector<JavaArg>& args = {}) override;

private:
    bool CallAdvert(const std::string& method);
    bool CallStore(const std::string& method);

    World& world;
    DesktopBridgeOptions options;
};

}  // namespace engine
