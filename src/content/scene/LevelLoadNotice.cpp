/*
 * When the play scene starts without a built level, writes the cause to the log and shows it to
 * the player in a message window on the canvas.
 */
#include "content/scene/LevelLoadNotice.h"

#include "board/GameCtrl.h"
#include "engine/io/Localization.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "state/GlobalManager.h"

namespace content {

void LevelLoadNotice::OnStart() {
    auto* ctrl = Object().GetComponent<board::GameCtrl>();
    auto& global = game::GlobalManager::Instance();
    // A number above maxLevel means every level is cleared, which is no loading failure.
    if (!ctrl || ctrl->LevelBuilt() || global.nowLevel > global.maxLevel) return;
    engine::Log::Write("level " + std::to_string(global.nowLevel) + " not built: " + levels.LastError());
    engine::World& world = GetWorld();
    engine::SceneObject& message = world.Instantiate("Prefab/UI/Win_Massage", world.Find("Canvas"));
    message.Require("Text").GetComponent<engine::UIText>()->text = engine::L("Level_LoadFailed") + "\n" + levels.LastError();
}

}  // namespace content
