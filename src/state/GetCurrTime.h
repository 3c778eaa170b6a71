#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "state/Event.h"

namespace engine {
class SceneObject;
}

namespace game {

// Opens "Prefab/UI/Warning_Massage" under `parent` (none: at the top of the scene)
// with the network failure text: "Warning_NetFailed" directly followed by
// "Error Code:" and the code.
engine::SceneObject& OpenNetFailedWindow(engine::World& world, engine::SceneObject* parent, int errorCode);

// Asks the time service for the current instant on behalf of its screen and
// hands the answer to GlobalManager::GetCurrTime; a failure opens the warning
// window. A request ends with the scene object: if the object is destroyed
// first, the answer is never applied.
class GetCurrTime : public engine::Component {
public:
    std::string changeType;  // mode of the latest request, "login" or "turntable"

    // Starts a request in mode `type`. The answer is applied in the mode of the
    // latest call at the moment it arrives.
    void GetNowTime(const std::string& type);

    // Raised with the failure window just opened, so that a screen can offer its
    // own way on (the start-up screen's retry).
    Event<engine::SceneObject&> FailureShown;

private:
    engine::Task GetTime();
    void TimeLoadingFaild(int errorCode);
};

}  // namespace game
