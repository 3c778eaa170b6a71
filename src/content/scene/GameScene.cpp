// The play scene "GameScene": board parts, controller, camera and the HUD.
#include "board/BoxGroupData.h"
#include "board/DestroyPlane.h"
#include "board/GameCtrl.h"
#include "board/OutPointData.h"
#include "board/PathData.h"
#include "content/scene/GameContent.h"
#include "content/scene/Layout.h"
#include "content/scene/LevelLoadNotice.h"
#include "content/scene/UiBuild.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Localization.h"
#include "state/GlobalManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "playui/GameUI.h"

namespace content {
using engine::SceneObject;
using engine::World;

namespace {
std::string L(std::string_view key) { return engine::Localization::Get("UILocalization", key); }

void SetUpCollisionLayers(World& w) {
    auto& physics = w.Physics();
    physics.SetLayerCollision(layout::kScrewLayer, layout::kScrewLayer, false);
    physics.SetLayerCollision(layout::kScrewLayer, layout::kCatcherLayer, false);
}

SceneObject& BoxPositions(World& w) {
    SceneObject& group = w.CreateObject("BoxPosGroup");
    for (int i = 0; i < 4; ++i) {
        SceneObject& pos = w.CreateObject("BoxPos" + std::to_string(i), &group);
        const float x = layout::kBoxSpacing * (float(i) - 1.5f);
        pos.SetPosition({x, layout::kBoxRowY, -1});
        // The close effect flies up to the progress picture in the top-right corner.
        pos.AddComponent<board::PathData>().localPoints = {{0, 0.8f, 0}, {3.9f - x, 7.3f - layout::kBoxRowY, 0}};
    }
    return group;
}

SceneObject& OutPointRow(World& w) {
    SceneObject& row = w.CreateObject("OutPointGroup");
    row.SetPosition({0, layout::kOutPointY, -1});
    for (int i = 0; i < layout::kStartOutPoints; ++i) {
        SceneObject& point = w.Instantiate("Prefab/OutPoint/OutPoint", &row);
        point.SetLocalPosition({layout::kOutPointSpacing * (float(i) - float(layout::kStartOutPoints - 1) / 2), 0, 0});
    }
    return row;
}

SceneObject& BackUpGroup(World& w) {
    SceneObject& group = w.CreateObject("BackUpScrewGroup");
    group.SetPosition({layout::kBackUpPoint.x, layout::kBackUpPoint.y, -1});
    SceneObject& base = w.CreateObject("Base", &group);
    auto& tray = base.AddComponent<engine::SpriteRenderer>();
    tray.sprite = "Texture/OutPoint/Base";
    tray.size = {layout::kOutPointSize, layout::kOutPointSize};
    tray.sortingOrder = layout::kBackUpOrder;
    tray.color = {1, 1, 1, 0.6f};
    w.CreateObject("Point", &base).SetLocalPosition({0, 0, -0.01f});
    return group;
}

SceneObject& Catcher(World& w) {
    SceneObject& catcher = w.CreateObject("DestroyPlane");
    catcher.SetPosition({0, layout::kCatcherY, 0});
    catcher.SetLayer(layout::kCatcherLayer);
    auto& shape = catcher.AddComponent<engine::PolygonCollider2D>();
    shape.points = {{-30, -1}, {30, -1}, {30, 1}, {-30, 1}};
    shape.isTrigger = true;
    catcher.AddComponent<board::DestroyPlane>();
    return catcher;
}

SceneObject& Warning(World& w) {
    SceneObject& marker = w.CreateObject("Warning");
    auto& ring = marker.AddComponent<engine::SpriteRenderer>();
    ring.sprite = "Texture/UI/TipMark";
    ring.size = {0.35f, 0.35f};
    ring.sortingOrder = layout::kOutPointOrder + 5;
    ring.color = {1, 0.3f, 0.3f, 0.9f};
    marker.SetActive(false);
    return marker;
}

SceneObject& Hud(World& w, playui::GameUI*& gameUI) {
    SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    SceneObject& hud = ui::Node(w, &canvas, "GameUI", ui::kFill);
    gameUI = &hud.AddComponent<playui::GameUI>();
    playui::GameUI* hudPtr = gameUI;
    const engine::Color ink{0.22f, 0.2f, 0.32f, 1};

    SceneObject& top = ui::Node(w, &hud, "Top_ButtonGroup", {{0, 1}, {1, 1}, {0, -80}, {0, 160}});
    ui::Text(w, &top, "LevelText", {.size = {600, 100}}, "", 64, ink);

    auto& progress = ui::Text(w, &hud, "Progress", {{1, 1}, {1, 1}, {-230, -80}, {160, 70}}, "0%", 44, ink);
    SceneObject& picture = ui::Image(w, &progress.Object(), "Image", {.position = {135, 0}, .size = {110, 110}}, "",
                                     {0.55f, 0.55f, 0.6f, 0.7f}).Object();
    ui::Image(w, &picture, "LightImage", ui::kFill, "").fillAmount = 0;

    SceneObject& success = ui::Window(w, &hud, "Win_Success", {860, 640});
    SceneObject& successPanel = success.Require("Window");
    ui::Text(w, &successPanel, "Title", {.position = {0, 150}, .size = {760, 140}}, L("Win_Title"), 80, ink);
    ui::Button(w, &successPanel, "Button_Next", {.position = {0, -160}, .size = {460, 140}}, L("Button_Next"),
               [hudPtr] { hudPtr->NextLevel(); });
    success.SetActive(false);

    SceneObject& lose = ui::Window(w, &hud, "Win_Lose", {860, 760});
    SceneObject& losePanel = lose.Require("Window");
    SceneObject& title = ui::Node(w, &losePanel, "Title", {.position = {0, 230}, .size = {760, 140}});
    ui::Text(w, &title, "Label", ui::kFill, L("Lose_Title"), 80, ink);
    ui::Node(w, &title, "Line", {.position = {0, -80}, .size = {500, 8}});
    ui::Node(w, &title, "Circle", {.size = {10, 10}});
    SceneObject& mask = ui::Node(w, &losePanel, "Mask", {.position = {0, 20}, .size = {760, 240}});
    ui::Text(w, &mask, "Text", ui::kFill, "", 50, ink);
    ui::Node(w, &mask, "KidAni", {.size = {10, 10}}).AddComponent<engine::Animator>();
    ui::Button(w, &losePanel, "Button_Restart", {.position = {0, -250}, .size = {460, 140}}, L("Button_Restart"),
               [hudPtr] { hudPtr->ButtonRestart(); });
    lose.SetActive(false);

    auto& tip = ui::Text(w, &hud, "Win_DestroyPlaneTip", {{0.5f, 0}, {0.5f, 0}, {0, 300}, {900, 120}},
                         L("DestroyPlane_Tip"), 52, ink);
    tip.Object().SetActive(false);
    return hud;
}
}  // namespace

void BuildGameScene(World& w, const LevelLibrary& levels) {
    SetUpCollisionLayers(w);
    SceneObject& camera = w.CreateObject("Main Camera");
    camera.SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().orthographicSize = layout::kCameraHalfHeight;

    SceneObject& background = w.CreateObject("BackGround");
    background.SetPosition({0, 0, 5});
    auto& picture = background.AddComponent<engine::SpriteRenderer>();
    picture.sprite = "Texture/BackGround/0";
    picture.size = {2 * layout::kCameraHalfHeight * 9 / 16, 2 * layout::kCameraHalfHeight};
    picture.sortingOrder = layout::kBackgroundOrder;

    SceneObject& music = w.CreateObject("Music");
    auto& loop = music.AddComponent<engine::AudioSource>();
    loop.clip = "Music/Background";
    loop.loop = true;
    loop.isMusic = true;
    loop.volume = game::GlobalManager::Instance().GetMusicVolume();

    SceneObject& boxRow = w.CreateObject("BoxGroup");
    boxRow.AddComponent<board::BoxGroupData>();
    SceneObject& positions = BoxPositions(w);
    SceneObject& outPoints = OutPointRow(w);
    SceneObject& backUp = BackUpGroup(w);
    Catcher(w);
    SceneObject& warning = Warning(w);
    playui::GameUI* gameUI = nullptr;
    SceneObject& hud = Hud(w, gameUI);

    SceneObject& ctrlObject = w.CreateObject("GameCtrl");
    auto& ctrl = ctrlObject.AddComponent<board::GameCtrl>();
    ctrlObject.AddComponent<LevelLoadNotice>(levels);
    ctrl.boxGroup = boxRow.Ref();
    ctrl.boxPosGroup = positions.Ref();
    ctrl.outPointGroup = outPoints.Ref();
    ctrl.backUpScrewGroup = backUp.Ref();
    ctrl.warningObj = warning.Ref();
    ctrl.gameUI = hud.Ref();
    gameUI->gameCtrl = ctrl.WeakSelf<board::GameCtrl>();
}

}  // namespace content
