#pragma once
#include <functional>
#include <string>

#include "content/scene/UiBuild.h"
#include "engine/io/Localization.h"
#include "engine/scene/World.h"

// Shared pieces of the main menu's layout and the play screen's options and background windows.
namespace content::menuui {

inline constexpr engine::Color kInk{0.22f, 0.2f, 0.32f, 1};
inline constexpr engine::Color kSoftInk{0.42f, 0.38f, 0.5f, 1};
inline constexpr engine::Color kWhite{1, 1, 1, 1};

using engine::L;

// The ribbon "Title" that carries a window's title "Title/Text" across the top edge
// of its panel of `panelSize`.
engine::SceneObject& TitleRibbon(engine::World& w, engine::SceneObject& panel, engine::Vec2 panelSize,
                                 const std::string& title);

// A window as the menu opens it: a dimmer over the screen and a "Window" panel that
// pops open, with a title ribbon and a close button "Window/Button_Close".
engine::SceneObject& TitledWindow(engine::World& w, engine::SceneObject* parent, std::string name, engine::Vec2 size,
                                  const std::string& title, std::function<void()> onClose);
// The "Window" panel of a TitledWindow put into a dimmer made before (ui::Dimmer).
engine::SceneObject& TitledPanel(engine::World& w, engine::SceneObject& dimmer, engine::Vec2 size,
                                 const std::string& title, std::function<void()> onClose);

// A round picture button with a caption under it.
engine::UIButton& IconButton(engine::World& w, engine::SceneObject* parent, std::string name, engine::Vec2 at,
                             const std::string& icon, const std::string& caption, std::function<void()> onClick);

// A slider that shows a value and takes no input: a track and its "Fill".
engine::UISlider& Bar(engine::World& w, engine::SceneObject* parent, std::string name, ui::Place place,
                      engine::Color fill);

// A switch row of an options window: its caption, and two toggles "Button_On" and
// "Button_Off" in one place, one of them shown.
engine::SceneObject& SwitchRow(engine::World& w, engine::SceneObject& panel, const char* row, const std::string& label,
                               float y, std::function<void()> turnOff, std::function<void()> turnOn);

// The content of the play screen's background window ("Win_SetBG"): the plain and
// gradient swatches, choosing for the sprite object `background` (which carries BgCtrl).
void FillBackgroundWindow(engine::World& w, engine::SceneObject& window, engine::SceneObject& background);

// The windows of the main menu, under the menu root that carries MainUI.
void BuildSignInWindow(engine::World& w, engine::SceneObject& root);
void BuildSkinWindow(engine::World& w, engine::SceneObject& root);
void BuildCollectWindow(engine::World& w, engine::SceneObject& root);
void BuildTurntableWindow(engine::World& w, engine::SceneObject& root);
void BuildWeeklyTasksWindow(engine::World& w, engine::SceneObject& root);
void RegisterMenuTemplates(engine::World& w);

}  // namespace content::menuui
