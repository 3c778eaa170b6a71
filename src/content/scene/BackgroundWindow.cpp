// The play screen's background window "Win_SetBG": eight plain colours and the gradients.
#include "content/art/ArtMetrics.h"
#include "content/scene/MenuBuild.h"
#include "menu/BgCtrl.h"
#include "menu/SkinUI.h"

namespace content::menuui {
using engine::SceneObject;
using engine::World;

namespace {
// The object is named after its background number and is itself what the listener passes to
// ChooseBG.
SceneObject& Swatch(World& w, SceneObject& group, menu::SetBGUI& chooser, int number, ui::Place place,
                    std::string sprite, engine::Color colour) {
    auto& button = ui::Button(w, &group, std::to_string(number), place, "", nullptr, std::move(sprite));
    SceneObject& swatch = button.Object();
    swatch.GetComponent<engine::UIImage>()->color = colour;
    // The captured references point at the chooser and the swatch themselves, so both must live as
    // long as the button can be pressed.
    button.AddListener([&chooser, &swatch] { chooser.ChooseBG(swatch); });
    // The frame is 34 larger than the swatch, 17 on each side. It takes no raycasts, so it cannot
    // catch clicks meant for the button.
    auto& mark = ui::Image(w, &swatch, "IsChoose", {.size = {place.size.x + 34, place.size.y + 34}}, "Texture/UI/Frame");
    mark.raycastTarget = false;
    mark.Object().SetActive(false);
    return swatch;
}
}  // namespace

// Needs a "Window" child in the window and a BgCtrl on the background, which is used below without
// a null test.
void FillBackgroundWindow(World& w, SceneObject& win, SceneObject& background) {
    auto& chooser = win.AddComponent<menu::SetBGUI>();
    chooser.backGround = background.Ref();
    SceneObject& panel = win.Require("Window");

    ui::Text(w, &panel, "PureLabel", {.position = {0, 480}, .size = {800, 70}}, L("SetBG_Plain"), 44, kSoftInk);
    SceneObject& plain = ui::Node(w, &panel, "PureBgGroup", {.position = {0, 270}, .size = {880, 380}});
    for (int i = 0; i <= menu::kLastPlainBackground; ++i) {
        // Four to a row, centred on zero: i = 5 is column 1 of the second row, at x = -105, y =
        // -95.
        const float x = 210.0f * (float(i % 4) - 1.5f), y = i < 4 ? 95.0f : -95.0f;
        Swatch(w, plain, chooser, i, {.position = {x, y}, .size = {160, 160}}, "", menu::kPlainBackgroundColours[size_t(i)]);
    }
    ui::Text(w, &panel, "GradientLabel", {.position = {0, 40}, .size = {800, 70}}, L("SetBG_Gradient"), 44, kSoftInk);
    SceneObject& gradients = ui::Node(w, &panel, "GradientBgGroup", {.position = {0, -330}, .size = {880, 640}});
    for (int i = 0; i < kGradientBackgroundCount; ++i) {
        // Three to a row: i = 4 lands at x = 0, y = -160.
        const float x = 280.0f * (float(i % 3) - 1), y = i < 3 ? 150.0f : -160.0f;
        const int number = kFirstGradientBackground + i;
        Swatch(w, gradients, chooser, number, {.position = {x, y}, .size = {150, 266}},
               "Texture/BackGround/" + std::to_string(number), {1, 1, 1, 1});
    }
    background.GetComponent<menu::BgCtrl>()->setBgUI = win.Ref();
}

}  // namespace content::menuui
