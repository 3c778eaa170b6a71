#include "effects/FireWorkTrigger.h"

#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace effects {

void FireWorkTrigger::CreateFireWork() {
    engine::SceneObject* at = fireWorkPos.Get();
    // Over an interface element the fireworks join its tree, so that they show above the window they celebrate.
    const bool overInterface = at && at->GetComponent<engine::RectTransform>();
    engine::SceneObject& fireWork = GetWorld().Instantiate("Prefab/FX/FireWorkFX", overInterface ? at : nullptr);
    if (overInterface)
        fireWork.SetLocalPosition({0, 0, 0});
    else if (at)
        fireWork.SetPosition(at->Position());
}

bool FireWorkTrigger::OnMessage(std::string_view message, const std::string& /*argument*/) {
    if (message != "CreateFireWork") return false;
    CreateFireWork();
    return true;
}

}  // namespace effects
