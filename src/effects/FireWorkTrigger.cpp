#include "effects/FireWorkTrigger.h"

#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace effects {

void FireWorkTrigger::CreateFireWork() {
    engine::SceneObject& fireWork = GetWorld().Instantiate("Prefab/FX/FireWorkFX");
    if (engine::SceneObject* at = fireWorkPos.Get()) fireWork.SetPosition(engine::ui::WorldPoint(*at));
}

bool FireWorkTrigger::OnMessage(std::string_view message, const std::string& /*argument*/) {
    if (message != "CreateFireWork") return false;
    CreateFireWork();
    return true;
}

}  // namespace effects
