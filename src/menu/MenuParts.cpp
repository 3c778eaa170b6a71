/*
 * Reads and writes texts, pictures, button states and slider values on scene objects for the menu
 * windows. The getters and setters share one component lookup that throws when the component is
 * absent, so a layout mistake shows at the first use. Item grants go straight to the global
 * record.
 */
#include "menu/MenuParts.h"

#include "engine/scene/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "engine/ui/WindowOpenAnimation.h"
#include "state/GlobalManager.h"

namespace menu {
using engine::SceneObject;

namespace {
// The error text carries the object's path, and callers can use the result unchecked.
template <class T>
T& Need(const SceneObject& object) {
    if (auto* c = object.GetComponent<T>()) return *c;
    throw std::runtime_error("\"" + object.Path() + "\" lacks the interface element the menu needs");
}
}  // namespace

SceneObject& Part(const SceneObject& root, std::string_view path) { return root.Require(path); }

void SetText(SceneObject& object, const std::string& text) { Need<engine::UIText>(object).text = text; }

// The reference points into the component, so it follows later SetText calls and must not outlive
// the object.
const std::string& GetText(const SceneObject& object) { return Need<engine::UIText>(object).text; }

void SetSprite(SceneObject& object, const std::string& sprite) { Need<engine::UIImage>(object).sprite = sprite; }

void SetInteractable(SceneObject& object, bool interactable) {
    Need<engine::Selectable>(object).interactable = interactable;
}

bool IsInteractable(const SceneObject& object) { return Need<engine::Selectable>(object).interactable; }

void SetSliderValue(SceneObject& object, float value) { Need<engine::UISlider>(object).SetValue(value); }

void GrantItems(int32_t addOutPoint, int32_t clearOutPoint, int32_t destroyPlane) {
    auto& global = game::GlobalManager::Instance();
    // A zero count skips its call: GrantItems(0, 2, 0) only calls ModifyClearOutPointNum(2,
    // false).
    if (addOutPoint) global.ModifyAddOutPointNum(addOutPoint, false);
    if (clearOutPoint) global.ModifyClearOutPointNum(clearOutPoint, false);
    if (destroyPlane) global.ModifyDestroyPlaneNum(destroyPlane, false);
}

void PlayButtonSound(engine::World& world) { world.Instantiate("Prefab/Sound/Button"); }

void RestartOpening(SceneObject& window) {
    SceneObject& panel = window.Require("Window");
    // Either component may be absent and is then skipped; a missing "Window" child throws.
    if (auto* opening = panel.GetComponent<engine::WindowOpenAnimation>()) opening->Restart();
    if (auto* animator = panel.GetComponent<engine::Animator>()) animator->Restart();
}

}  // namespace menu
