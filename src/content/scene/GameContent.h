#pragma once
#include "content/scene/LevelLibrary.h"
#include "engine/scene/World.h"

namespace content {

// Registers every scene, template and material the game loads by name.
// The level library must outlive the world's use of "Prefab/Level/…".
void RegisterGameContent(engine::World& world, LevelLibrary& levels);

// The scene objects the store log-in and advert plug-ins send their messages to.
inline constexpr const char* kStartScene = "StartScene";
inline constexpr const char* kLoginObject = "XiaoMiLogin";
inline constexpr const char* kAdvertObject = "ADSdkUI";

void RegisterBoardTemplates(engine::World& world, LevelLibrary& levels);
void RegisterEffectTemplates(engine::World& world);
void RegisterInterfaceTemplates(engine::World& world);
void BuildGameScene(engine::World& world, const LevelLibrary& levels);
void BuildStartScene(engine::World& world);
// The main menu "MainScene" and its templates.
void RegisterMainScene(engine::World& world);

}  // namespace content
