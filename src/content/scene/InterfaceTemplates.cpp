// Interface templates: message windows, the guide overlay, the end screen.
#include "content/scene/GameContent.h"
#include "content/scene/MenuBuild.h"
#include "content/scene/UiBuild.h"
#include "effects/CloseWin.h"
#include "effects/FireWorkTrigger.h"
#include "engine/io/Localization.h"
#include "engine/scene/Animator.h"
#include "menu/BackgroundInk.h"

namespace content {
using engine::SceneObject;
using engine::World;

namespace {
using engine::L;

// A message with an OK button that closes it.
SceneObject& BuildMessage(World& w, const char* name, const char* textPath) {
    SceneObject& root = ui::Window(w, nullptr, name, {860, 560});
    SceneObject& panel = root.Require("Window");
    SceneObject* textParent = std::string_view(textPath).starts_with("Window/") ? &panel : &root;
    ui::Text(w, textParent, "Text", {.position = {0, 60}, .size = {760, 300}}, "", 52, {0.25f, 0.2f, 0.3f, 1});
    auto& closer = root.AddComponent<effects::CloseWin>();
    ui::Button(w, &panel, "Button_Close", {.position = {0, -170}, .size = {360, 120}}, L("Button_OK"),
               [&closer] { closer.CloseWindow(); });
    return root;
}

// The network failure message, with Retry and Quit hidden for a screen that can
// repeat what failed (the start-up screen shows them in place of OK).
SceneObject& BuildWarning(World& w) {
    SceneObject& root = BuildMessage(w, "Warning_Massage", "Window/Text");
    SceneObject& panel = root.Require("Window");
    ui::Button(w, &panel, "Button_Retry", {.position = {-200, -170}, .size = {360, 120}}, L("Button_Retry"), nullptr)
        .Object().SetActive(false);
    ui::Button(w, &panel, "Button_Quit", {.position = {200, -170}, .size = {360, 120}}, L("Button_Quit"), nullptr)
        .Object().SetActive(false);
    return root;
}
}  // namespace

void RegisterInterfaceTemplates(World& world) {
    world.RegisterTemplate("Prefab/UI/Win_Massage", [](World& w) -> SceneObject& {
        return BuildMessage(w, "Win_Massage", "Text");
    });
    world.RegisterTemplate("Prefab/UI/Warning_Massage", BuildWarning);
    world.RegisterTemplate("Prefab/UI/GuideUI", [](World& w) -> SceneObject& {
        SceneObject& root = ui::Node(w, nullptr, "GuideUI", ui::kFill);
        // Wide enough for the hint on one line.
        auto& hint = ui::Text(w, &root, "Text", {{0.5f, 0}, {0.5f, 0}, {0, 420}, {1040, 120}}, L("Guide_Text"), 52,
                              {0.22f, 0.2f, 0.32f, 1});
        hint.raycastTarget = false;
        hint.Object().AddComponent<menu::BackgroundInk>();
        return root;
    });
    world.RegisterTemplate("Prefab/UI/EndUI", [](World& w) -> SceneObject& {
        const engine::Vec2 size{860, 700};
        SceneObject& root = ui::Window(w, nullptr, "EndUI", size);
        // The whole screen: the play screen under it is not set up and must not show through.
        root.GetComponent<engine::UIImage>()->color = {0.97f, 0.94f, 0.88f, 1};
        SceneObject& panel = root.Require("Window");
        menuui::TitleRibbon(w, panel, size, L("End_Title"));
        ui::Text(w, &panel, "Text", {.position = {0, 40}, .size = {760, 220}}, L("End_Text"), 52,
                 {0.25f, 0.2f, 0.3f, 1});
        // Fireworks above the title, a burst now and then for as long as the screen shows.
        // They go off from the panel's first child, so that the title and the text draw
        // over their sparks and stay readable.
        SceneObject& sky = ui::Node(w, &panel, "FireWorkPos", {.position = {0, size.y / 2 + 240}, .size = {10, 10}});
        sky.SetSiblingIndex(0);
        auto& fireworks = panel.AddComponent<effects::FireWorkTrigger>();
        fireworks.fireWorkPos = sky.Ref();
        auto& celebration = panel.AddComponent<engine::Animator>();
        celebration.AddState({.name = "Celebrate", .length = 2.4f, .events = {{0.4f, "CreateFireWork"}, {1.5f, "CreateFireWork"}}, .loop = true});
        celebration.playOnStart = true;
        // The back button is the screen's own child: the play screen finds it by that name.
        ui::Button(w, &root, "Button_Back", {.position = {0, -220}, .size = {420, 130}}, L("Button_Back"), nullptr);
        return root;
    });
}

}  // namespace content
