/*
 * Applies the saved choice at start, then flips and saves it on each key press; both paths go
 * through Show, which builds the display's parts on demand.
 */
#include "effects/FpsToggle.h"

#include <utility>

#include "engine/io/Preferences.h"
#include "engine/scene/World.h"

namespace effects {
namespace {
constexpr const char* kPreference = "ShowFps";
}

void FpsToggle::OnStart() {
    if (engine::SceneObject* shown = display.Get()) Show(*shown, engine::Preferences::GetInt(kPreference, 0) == 1);
}

void FpsToggle::OnUpdate() {
    engine::SceneObject* shown = display.Get();
    if (!shown || !GetWorld().GetInput().FpsKeyPressed()) return;
    Show(*shown, !shown->ActiveSelf());
    engine::Preferences::SetInt(kPreference, shown->ActiveSelf() ? 1 : 0);
}

void FpsToggle::Show(engine::SceneObject& shown, bool on) {
    // The builder is emptied before it runs, so later showings cannot add the parts twice.
    if (on && buildDisplay) std::exchange(buildDisplay, nullptr)(shown);
    shown.SetActive(on);
}

}  // namespace effects
