#pragma once
#include <functional>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/UI.h"

// Small builders for interface trees laid out on the 1080 x 1920 reference screen.
namespace content::ui {

struct Place {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 position;
    engine::Vec2 size{100, 100};
};

inline constexpr Place kFill{{0, 0}, {1, 1}, {0, 0}, {0, 0}};

engine::SceneObject& Node(engine::World& w, engine::SceneObject* parent, std::string name, Place place);
engine::UIImage& Image(engine::World& w, engine::SceneObject* parent, std::string name, Place place,
                       std::string sprite, engine::Color color = {1, 1, 1, 1});
engine::UIText& Text(engine::World& w, engine::SceneObject* parent, std::string name, Place place,
                     std::string text, float fontSize, engine::Color color = {1, 1, 1, 1});
// An image with a label that runs onClick when pressed.
engine::UIButton& Button(engine::World& w, engine::SceneObject* parent, std::string name, Place place,
                         std::string label, std::function<void()> onClick, std::string sprite = "Texture/UI/Button");
// A full-screen dimmer that swallows taps, with a centred "Window" panel that pops open.
engine::SceneObject& Window(engine::World& w, engine::SceneObject* parent, std::string name, engine::Vec2 size);
// A window's two halves, for a window whose panel is put into its dimmer later.
engine::SceneObject& Dimmer(engine::World& w, engine::SceneObject* parent, std::string name);
engine::SceneObject& WindowPanel(engine::World& w, engine::SceneObject& dimmer, engine::Vec2 size);

}  // namespace content::ui
