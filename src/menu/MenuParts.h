#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/SceneObject.h"

// Small steps the menu windows share: texts, pictures, buttons and sliders found by
// path, the button click and the restart of a window's opening animation.
namespace menu {

// The layout must hold every path the menu uses; a missing one throws naming it.
engine::SceneObject& Part(const engine::SceneObject& root, std::string_view path);

void SetText(engine::SceneObject& object, const std::string& text);
const std::string& GetText(const engine::SceneObject& object);
void SetSprite(engine::SceneObject& object, const std::string& sprite);
void SetInteractable(engine::SceneObject& object, bool interactable);
bool IsInteractable(const engine::SceneObject& object);
void SetSliderValue(engine::SceneObject& object, float value);

// Grants items, not counted towards the weekly tasks: add-out-point items first,
// then clear-out-point, then destroy-plane ones (each grant saves the record).
void GrantItems(int32_t addOutPoint, int32_t clearOutPoint, int32_t destroyPlane);

// An instance of "Prefab/Sound/Button": one click that removes itself.
void PlayButtonSound(engine::World& world);
// Restarts the opening animation authored on the child "Window".
void RestartOpening(engine::SceneObject& window);

}  // namespace menu
