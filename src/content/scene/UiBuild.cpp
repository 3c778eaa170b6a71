/*
 * Builds interface objects in layers, each helper resting on the one below. Node creates an object
 * under its parent and lays it out from a Place; Image and Text add a graphic to such a node, and
 * Button adds a label and a listener to an image. Window joins a Dimmer and a WindowPanel, which
 * can also be called apart when the panel is to come later. Nothing is remembered between calls:
 * the world creates the objects, and callers get references to them.
 */
#include "content/scene/UiBuild.h"

#include <algorithm>

#include "engine/ui/WindowOpenAnimation.h"

namespace content::ui {
using engine::SceneObject;

SceneObject& Node(engine::World& w, SceneObject* parent, std::string name, Place place) {
    SceneObject& o = w.CreateObject(std::move(name), parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    // With equal anchors the size is the element's own; with stretched anchors it is added to the
    // span between them, which is why kFill covers its parent with a size of zero.
    rt.anchorMin = place.anchorMin;
    rt.anchorMax = place.anchorMax;
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
    return o;
}

engine::UIImage& Image(engine::World& w, SceneObject* parent, std::string name, Place place, std::string sprite,
                       engine::Color color) {
    auto& image = Node(w, parent, std::move(name), place).AddComponent<engine::UIImage>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

engine::UIText& Text(engine::World& w, SceneObject* parent, std::string name, Place place, std::string text,
                     float fontSize, engine::Color color) {
    auto& t = Node(w, parent, std::move(name), place).AddComponent<engine::UIText>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

engine::UIButton& Button(engine::World& w, SceneObject* parent, std::string name, Place place, std::string label,
                         std::function<void()> onClick, std::string sprite) {
    auto& image = Image(w, parent, std::move(name), place, std::move(sprite));
    SceneObject& o = image.Object();
    // The label's size follows the button's height up to a cap: a height of 120 gives 54, while
    // 160 would give 72 and is held at 64. An empty label creates no text object at all.
    if (!label.empty()) Text(w, &o, "Text", kFill, std::move(label), std::min(64.0f, place.size.y * 0.45f));
    auto& button = o.AddComponent<engine::UIButton>();
    if (onClick) button.AddListener(std::move(onClick));
    return button;
}

SceneObject& Dimmer(engine::World& w, SceneObject* parent, std::string name) {
    return Image(w, parent, std::move(name), kFill, "", {0, 0, 0, 0.55f}).Object();
}

SceneObject& WindowPanel(engine::World& w, SceneObject& dimmer, engine::Vec2 size) {
    // The name "Window" is part of the contract, as callers find the panel with Require("Window").
    SceneObject& panel = Image(w, &dimmer, "Window", {.size = size}, "Texture/UI/Window").Object();
    panel.AddComponent<engine::WindowOpenAnimation>();
    return panel;
}

// Returns the dimmer and not the panel, so switching the result on or off affects the window as a
// whole.
SceneObject& Window(engine::World& w, SceneObject* parent, std::string name, engine::Vec2 size) {
    SceneObject& dim = Dimmer(w, parent, std::move(name));
    WindowPanel(w, dim, size);
    return dim;
}

}  // namespace content::ui
