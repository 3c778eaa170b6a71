#include "effects/FpsToggle.h"

#include "engine/io/Preferences.h"
#include "engine/scene/World.h"

namespace effects {
namespace {
constexpr const char* kPreference = "ShowFps";
}

void FpsToggle::OnStart() {
    if (engine::SceneObject* shown = display.Get()) shown->SetActive(engine::Preferences::GetInt(kPreference, 0) == 1);
}

void FpsToggle::OnUpdate() {
    engine::SceneObject* shown = display.Get();
    if (!shown || !GetWorld().GetInput().FpsKeyPressed()) return;
    shown->SetActive(!shown->ActiveSelf());
    engine::Preferences::SetInt(kPreference, shown->ActiveSelf() ? 1 : 0);
}

}  // namespace effects
