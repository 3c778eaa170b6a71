#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace game {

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

private:
    engine::Task GetTime();
    void TimeLoadingFaild(int errorCode);
};

}  // namespace game
