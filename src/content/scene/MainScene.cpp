// The main menu "MainScene": for now one button that starts the play scene again.
#include "content/scene/GameContent.h"
#include "content/scene/UiBuild.h"
#include "engine/io/Localization.h"
#include "engine/render/Camera.h"

namespace content {

void BuildMainScene(engine::World& w) {
    w.CreateObject("Main Camera").AddComponent<engine::Camera>();
    engine::SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& menu = ui::Node(w, &canvas, "MainUI", ui::kFill);
    ui::Button(w, &menu, "Button_Play", {.size = {520, 160}}, engine::Localization::Get("UILocalization", "Button_Play"),
               [&w] { w.LoadScene("GameScene"); });
}

}  // namespace content
