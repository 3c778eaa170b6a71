#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class World;
class UIText;

struct AdvertStandInDef {
    std::string receiver;    // the object that gets GetReward / FailedLog
    int seconds = 5;         // countdown
    bool rewarded = true;    // an interstitial sends nothing
    int closedEarlyCode = 1; // FailedLog code of a rewarded advert closed early
};

// The desktop game's stand-in for a full-screen video advert: a screen that says
// plainly it is a stand-in, a countdown and a close button. A rewarded one sends
// GetReward when the countdown ends and FailedLog when it is closed before.
class AdvertStandIn : public Component {
public:
    static constexpr const char* kObjectName = "AdvertStandIn";

    // Shows one over everything; while one is showing, another request is logged
    // and ignored.
    static void Show(World& world, AdvertStandInDef def);
    void Close();

    AdvertStandInDef def;

protected:
    void OnStart() override;

private:
    Task Countdown();
    void ShowRemaining(int seconds);
    void Finish(const char* method, const std::string& argument);
    bool finished = false;
};

}  // namespace engine
