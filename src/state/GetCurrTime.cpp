/*
 * Fetches the time in a coroutine and opens a warning window when that fails. GetNowTime stores
 * the mode and starts GetTime, which waits for a TimeRequest and applies its answer; an error code
 * returned from there leads to OpenNetFailedWindow and then FailureShown.
 */
#include "state/GetCurrTime.h"

#include <stdexcept>

#include "engine/io/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "state/GameSettings.h"
#include "state/TimeRequest.h"

namespace game {

void GetCurrTime::GetNowTime(const std::string& type) {
    changeType = type;
    StartCoroutine(GetTime());
}

engine::Task GetCurrTime::GetTime() {
    // Settings are loaded anew for each request. The request lives in the coroutine's frame, so
    // the reference captured below stays valid through the wait.
    const TimeRequest request(GameSettings::Load());
    co_await engine::WaitUntil([&request] { return request.IsDone(); });
    // changeType is read after the wait: "login" followed by "turntable" before the first answer
    // applies both answers as "turntable".
    if (auto failure = request.ApplyAnswer(changeType)) TimeLoadingFaild(*failure);
}

engine::SceneObject& OpenNetFailedWindow(engine::World& world, engine::SceneObject* parent, int errorCode) {
    engine::SceneObject& window = world.Instantiate("Prefab/UI/Warning_Massage", parent);
    window.SetLocalPosition({0, 0, 0});
    window.SetLocalScale({1, 1, 1});
    auto* text = window.Require("Window/Text").GetComponent<engine::UIText>();
    if (!text) throw std::runtime_error("Prefab/UI/Warning_Massage: \"Window/Text\" has no UIText");
    // Code 7 gives the localised text followed by "Error Code:7", with no space added.
    text->text = engine::L("Warning_NetFailed") + "Error Code:" + std::to_string(errorCode);
    return window;
}

void GetCurrTime::TimeLoadingFaild(int errorCode) { FailureShown.Raise(OpenNetFailedWindow(GetWorld(), &Object().Root(), errorCode)); }

}  // namespace game
