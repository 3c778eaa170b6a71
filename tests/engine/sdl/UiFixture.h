#pragma once
#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace sdltest {

// An interface element: a RectTransform anchored at its parent's centre with the
// given offset and size (reference pixels), and the component T.
template <class T>
T& AddElement(engine::World& world, engine::SceneObject& parent, const std::string& name, engine::Vec2 offset,
              engine::Vec2 size) {
    auto& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchoredPosition = offset;
    rt.sizeDelta = size;
    return o.AddComponent<T>();
}

inline engine::SceneObject& AddCanvas(engine::World& world, int sortingOrder = 0) {
    auto& o = world.CreateObject("Canvas");
    o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
}

// Where a reference point (from the canvas centre, y up) lands on a 1080 x 1920 screen.
inline engine::Vec2 OnScreen(engine::Vec2 reference) { return {540 + reference.x, 960 - reference.y}; }

}  // namespace sdltest
