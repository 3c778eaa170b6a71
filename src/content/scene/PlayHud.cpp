#include "content/scene/PlayHud.h"

#include <algorithm>
#include <cmath>

#include "content/scene/Layout.h"
#include "content/scene/MenuBuild.h"
#include "content/scene/UiBuild.h"
#include "effects/FireWorkTrigger.h"
#include "effects/FpsShow.h"
#include "effects/FpsToggle.h"
#include "engine/io/Localization.h"
#include "engine/scene/Animator.h"
#include "engine/tween/Ease.h"
#include "menu/BackgroundInk.h"
#include "playui/GameUI.h"
#include "startup/SdkUI.h"

namespace content {
using engine::SceneObject;
using engine::World;

namespace {
using menuui::kInk;
using menuui::kWhite;
constexpr engine::Color kBadge{0.91f, 0.2f, 0.25f, 1};
constexpr engine::Color kRule{0.85f, 0.45f, 0.35f, 1};

using engine::L;

// Reference pixels of the point a world point is drawn at, from the screen centre.
engine::Vec2 OverWorld(float x, float y) {
    const float perUnit = engine::Canvas::kReference.y / (2 * layout::kCameraHalfHeight);
    return {x * perUnit, y * perUnit};
}

// A round icon button of the top row, its symbol set in the interface font.
engine::UIButton& IconButton(World& w, SceneObject* parent, const char* name, float x, const char* symbol,
                             std::function<void()> onClick) {
    auto& button = ui::Button(w, parent, name, {{0, 0.5f}, {0, 0.5f}, {x, 0}, {112, 112}}, "", std::move(onClick),
                              "Texture/UI/Button-Blue");
    ui::Text(w, &button.Object(), "Icon", {.position = {0, 4}, .size = {112, 112}}, symbol, 62, kWhite);
    return button;
}

// An animation that plays once when restarted: pose(object, k) with k from 0 to 1.
void OneShot(SceneObject& o, const char* name, float seconds, std::function<void(SceneObject&, float)> pose) {
    engine::AnimationState state{.name = name, .length = seconds};
    state.pose = [seconds, pose = std::move(pose)](SceneObject& target, float t) {
        pose(target, std::clamp(t / seconds, 0.0f, 1.0f));
    };
    o.AddComponent<engine::Animator>().AddState(std::move(state));
}

void TipMark(World& w, SceneObject* parent, engine::Vec2 at) {
    auto& mark = ui::Image(w, parent, "TipMark", {.position = at, .size = {48, 48}}, "Texture/UI/TipMark");
    mark.raycastTarget = false;
    mark.Object().SetActive(false);
}

void TopRow(World& w, SceneObject& hud, playui::GameUI* g) {
    SceneObject& top = ui::Node(w, &hud, "Top_ButtonGroup", {{0, 1}, {1, 1}, {0, -80}, {0, 160}});
    IconButton(w, &top, "Button_Back", 80, "\u2302", [g] { g->ButtonBackToMain(); });
    auto& option = IconButton(w, &top, "Button_Option", 205, "\u2699", [g] { g->OpenOptionWin(); });
    TipMark(w, &option.Object(), {42, 42});
    IconButton(w, &top, "Button_Restart", 330, "\u21bb", [g] { g->ButtonRestart(); });
    ui::Text(w, &top, "LevelText", {.position = {20, 0}, .size = {360, 100}}, "", 60, kInk)
        .Object()
        .AddComponent<menu::BackgroundInk>();

    auto& progress = ui::Text(w, &hud, "Progress", {{1, 1}, {1, 1}, {-230, -80}, {160, 70}}, "0%", 44, kInk);
    progress.Object().AddComponent<menu::BackgroundInk>();
    SceneObject& picture = ui::Image(w, &progress.Object(), "Image", {.position = {135, 0}, .size = {110, 110}}, "",
                                     {0.55f, 0.55f, 0.6f, 0.7f}).Object();
    ui::Image(w, &picture, "LightImage", ui::kFill, "").fillAmount = 0;
    // The picture swells a little each time more of it lights up.
    OneShot(picture, "Bump", 0.3f, [](SceneObject& o, float k) {
        const float s = 1 + 0.18f * std::sin(k * 3.14159265f);
        o.SetLocalScale({s, s, 1});
    });
}

SceneObject& StockBadge(World& w, SceneObject* item) {
    auto& badge = ui::Image(w, item, "ItemNum", {.position = {62, 62}, .size = {88, 58}}, "", kBadge);
    badge.raycastTarget = false;
    ui::Text(w, &badge.Object(), "Text", ui::kFill, "x0", 40, kWhite);
    return badge.Object();
}

void ItemRow(World& w, SceneObject& hud, playui::GameUI* g) {
    SceneObject& bottom = ui::Node(w, &hud, "Bottom_ButtonGroup", {{0, 0}, {1, 0}, {0, 110}, {0, 200}});
    struct Item {
        const char* name;
        const char* sprite;
        float x;
        std::function<void()> press;
    };
    const Item items[] = {{"Item_AddOutPoint", "Texture/UI/AddOutPoint", -300, [g] { g->ButtonAddOutPoint(); }},
                          {"Item_DestroyPlane", "Texture/UI/DestroyPlane", 0, [g] { g->ButtonDestroyPlane(); }},
                          {"Item_ClearOutPoint", "Texture/UI/ClearOutPoint", 300, [g] { g->ButtonClearOutPoint(); }}};
    for (const Item& item : items) {
        auto& button = ui::Button(w, &bottom, item.name, {.position = {item.x, 0}, .size = {180, 180}}, "",
                                  item.press, item.sprite);
        if (std::string_view(item.name) == "Item_AddOutPoint") {
            auto& video = ui::Image(w, &button.Object(), "Video", {.position = {62, 62}, .size = {72, 72}},
                                    "Texture/UI/Video");
            video.raycastTarget = false;
        }
        StockBadge(w, &button.Object());
    }
}

// Unlock buttons over the locked box positions 2 and 3: a padlock and the video
// marker, since an advert pays for the unlock.
void UnlockButtons(World& w, SceneObject& hud, playui::GameUI* g) {
    for (int position : {2, 3}) {
        const float x = layout::kBoxSpacing * (float(position) - 1.5f);
        auto& button = ui::Button(w, &hud, "Button_UnlockBox_" + std::to_string(position),
                                  {.position = OverWorld(x, layout::kBoxRowY), .size = {236, 132}}, "",
                                  [g] { g->ButtonUnlockBox(); }, "Texture/UI/Panel");
        button.Object().GetComponent<engine::UIImage>()->color = {0.86f, 0.86f, 0.9f, 0.95f};
        ui::Image(w, &button.Object(), "Lock", {.position = {0, 4}, .size = {92, 92}}, "Texture/UI/Lock")
            .raycastTarget = false;
        ui::Image(w, &button.Object(), "Video", {.position = {88, -40}, .size = {60, 60}}, "Texture/UI/Video")
            .raycastTarget = false;
    }
}

// The root of a window built when first opened (GameUI::DeferWindow): its hidden dimmer.
void DeferredWindow(World& w, SceneObject& hud, playui::GameUI* g, const char* name,
                    std::function<void(SceneObject& root)> build) {
    ui::Dimmer(w, &hud, name).SetActive(false);
    g->DeferWindow(name, std::move(build));
}

// The options and background windows open as the menu's do, ribbon and close button alike.
void OptionWindow(World& w, SceneObject& root, playui::GameUI* g) {
    SceneObject& panel = menuui::TitledPanel(w, root, {860, 1000}, L("Option_Title"), [g] { g->CloseOptionWin(); });
    // The same switches as the menu's options.
    menuui::SwitchRow(w, panel, "Music", L("Option_Music"), 240, [g] { g->MusicClose(); }, [g] { g->MusicOpen(); });
    menuui::SwitchRow(w, panel, "Sound", L("Option_Sound"), 90, [g] { g->SoundClose(); }, [g] { g->SoundOpen(); });
    menuui::SwitchRow(w, panel, "Shake", L("Option_Shake"), -60, [g] { g->ShakeClose(); }, [g] { g->ShakeOpen(); });
    ui::Button(w, &panel, "Button_SetBG", {.position = {0, -240}, .size = {460, 130}}, L("Option_Background"),
               [g] { g->OpenSetBGWin(); }, "Texture/UI/Button-Blue");
    // The mark means spins or chests wait in the main menu, nothing of this window:
    // it stands by a line that says so rather than on one of its buttons.
    SceneObject& note = ui::Node(w, &panel, "TipMark", {.position = {0, -375}, .size = {720, 70}});
    ui::Image(w, &note, "Mark", {.position = {-320, 0}, .size = {48, 48}}, "Texture/UI/TipMark").raycastTarget = false;
    ui::Text(w, &note, "Text", {.position = {40, 0}, .size = {640, 70}}, L("Option_MenuTip"), 38, kInk).align =
        engine::UIText::Align::Left;
    note.SetActive(false);
}

// Its swatches choose the picture of the play scene's `background`.
void BackgroundWindow(World& w, SceneObject& root, playui::GameUI* g, SceneObject& background) {
    menuui::TitledPanel(w, root, {960, 1380}, L("Option_Background"), [g] { g->CloseSetBGWin(); });
    menuui::FillBackgroundWindow(w, root, background);
}

void SuccessWindow(World& w, SceneObject& root, playui::GameUI* g) {
    const engine::Vec2 size{860, 900};
    SceneObject& panel = ui::WindowPanel(w, root, size);
    menuui::TitleRibbon(w, panel, size, L("Win_Title"));
    ui::Image(w, &panel, "Picture", {.position = {0, 60}, .size = {360, 360}}, "");
    ui::Text(w, &panel, "NextLevel", {.position = {0, -190}, .size = {760, 80}}, "", 48, kInk);
    ui::Button(w, &panel, "Button_Next", {.position = {0, -320}, .size = {460, 140}}, L("Button_Next"),
               [g] { g->NextLevel(); });
    // Three bursts of fireworks over the picture while the window opens.
    auto& fireworks = panel.AddComponent<effects::FireWorkTrigger>();
    fireworks.fireWorkPos = panel.Require("Picture").Ref();
    engine::AnimationState open{.name = "Open", .length = 1.2f};
    for (float t : {0.25f, 0.6f, 0.95f}) open.events.push_back({t, "CreateFireWork"});
    panel.AddComponent<engine::Animator>().AddState(std::move(open));
}

// The lose title is underlined by a rule that grows out from a dot in its middle;
// a sad face bobs over the message, which rises into place.
void LoseWindow(World& w, SceneObject& root, playui::GameUI* g, startup::SdkUI* sdk) {
    const engine::Vec2 size{860, 960};
    SceneObject& panel = ui::WindowPanel(w, root, size);
    SceneObject& title = menuui::TitleRibbon(w, panel, size, L("Lose_Title"));
    SceneObject& line = ui::Image(w, &title, "Line", {.position = {0, -100}, .size = {520, 8}}, "", kRule).Object();
    OneShot(line, "Grow", 0.45f, [](SceneObject& o, float k) {
        o.SetLocalScale({engine::Evaluate(engine::Ease::Default, k), 1, 1});
    });
    SceneObject& circle = ui::Image(w, &title, "Circle", {.position = {0, -100}, .size = {30, 30}}, "", kRule).Object();
    OneShot(circle, "Pop", 0.35f, [](SceneObject& o, float k) {
        const float s = engine::Evaluate(engine::Ease::OutBack, k);
        o.SetLocalScale({s, s, 1});
    });
    SceneObject& mask = ui::Node(w, &panel, "Mask", {.position = {0, 110}, .size = {720, 300}});
    auto& face = ui::Text(w, &mask, "KidAni", {.position = {0, 85}, .size = {160, 140}}, "\u2639", 120, kRule);
    face.raycastTarget = false;
    engine::AnimationState bob{.name = "KidAni", .length = 1.6f, .loop = true};
    bob.pose = [](SceneObject& o, float t) {
        o.SetLocalEuler({0, 0, 8 * std::sin(t * 3.927f)});
        o.SetLocalPosition({0, 85 + 6 * std::sin(t * 7.854f), 0});
    };
    face.Object().AddComponent<engine::Animator>().AddState(std::move(bob));
    auto& text = ui::Text(w, &mask, "Text", {.position = {0, -65}, .size = {720, 170}}, "", 48, kInk);
    OneShot(text.Object(), "Rise", 0.4f, [](SceneObject& o, float k) {
        o.SetLocalPosition({0, -65 - 30 * (1 - engine::Evaluate(engine::Ease::Default, k)), 0});
        o.GetComponent<engine::UIText>()->color.a = k;
    });
    auto& revive = ui::Button(w, &panel, "Button_Revive", {.position = {0, -170}, .size = {520, 140}},
                              L("Button_Revive"), [sdk] { sdk->Btn_Revive(); });
    ui::Image(w, &revive.Object(), "Video", {{1, 1}, {1, 1}, {-20, -20}, {64, 64}}, "Texture/UI/Video")
        .raycastTarget = false;
    ui::Button(w, &panel, "Button_Restart", {.position = {0, -345}, .size = {460, 130}}, L("Button_Restart"),
               [g] { g->ButtonRestart(); }, "Texture/UI/Button-Blue");
}

// The destroy-plane item's tip: its hidden root up front, the rest built the first
// time the item is used (most levels never show it).
void DestroyPlaneTip(World& w, SceneObject& hud, playui::GameUI* g) {
    ui::Node(w, &hud, "Win_DestroyPlaneTip", {{0.5f, 0}, {0.5f, 0}, {0, 320}, {900, 110}}).SetActive(false);
    g->DeferWindow("Win_DestroyPlaneTip", [&w](SceneObject& tip) {
        // Drawn over the board without taking its taps: the player picks a plate through it.
        auto& image = tip.AddComponent<engine::UIImage>();
        image.color = {1, 1, 1, 0.85f};
        image.raycastTarget = false;
        ui::Text(w, &tip, "Text", ui::kFill, L("DestroyPlane_Tip"), 50, kInk);
        engine::AnimationState pulse{.name = "Pulse", .length = 1.0f, .loop = true};
        pulse.pose = [](SceneObject& o, float t) {
            const float s = 1 + 0.04f * std::sin(t * 6.2832f);
            o.SetLocalScale({s, s, 1});
        };
        tip.AddComponent<engine::Animator>().AddState(std::move(pulse));
    });
}
// The frame-rate display in the top left corner, hidden unless asked for (F3):
// its root up front, its parts built when it is first shown.
void FrameRate(World& w, SceneObject& canvas) {
    SceneObject& display = ui::Node(w, &canvas, "FpsShow", {{0, 1}, {0, 1}, {110, -14}, {200, 28}});
    display.SetActive(false);
    auto& toggle = canvas.AddComponent<effects::FpsToggle>();
    toggle.display = display.Ref();
    toggle.buildDisplay = [&w](SceneObject& shown) {
        shown.AddComponent<effects::FpsShow>();
        ui::Text(w, &shown, "FPS", ui::kFill, "", 24, kInk).align = engine::UIText::Align::Left;
    };
}
}  // namespace

playui::GameUI& BuildPlayHud(World& w, SceneObject& canvas, SceneObject& advert, SceneObject& background) {
    SceneObject& hud = ui::Node(w, &canvas, "GameUI", ui::kFill);
    auto& gameUI = hud.AddComponent<playui::GameUI>();
    gameUI.ADSdkUI = advert.Ref();
    auto* sdk = advert.GetComponent<startup::SdkUI>();
    sdk->gameUI = hud.Ref();
    playui::GameUI* g = &gameUI;

    TopRow(w, hud, g);
    ItemRow(w, hud, g);
    UnlockButtons(w, hud, g);
    DestroyPlaneTip(w, hud, g);
    DeferredWindow(w, hud, g, "Win_Option", [&w, g](SceneObject& root) { OptionWindow(w, root, g); });
    DeferredWindow(w, hud, g, "Win_SetBG", [&w, g, backdrop = background.Ref()](SceneObject& root) {
        if (SceneObject* b = backdrop.Get()) BackgroundWindow(w, root, g, *b);
    });
    DeferredWindow(w, hud, g, "Win_Success", [&w, g](SceneObject& root) { SuccessWindow(w, root, g); });
    DeferredWindow(w, hud, g, "Win_Lose", [&w, g, sdk](SceneObject& root) { LoseWindow(w, root, g, sdk); });
    FrameRate(w, canvas);
    return gameUI;
}

}  // namespace content
