// The play scene "GameScene": board parts, controller, camera and the HUD.
#include "board/BoxGroupData.h"
#include "board/DestroyPlane.h"
#include "board/GameCtrl.h"
#include "board/OutPointData.h"
#include "board/PathData.h"
#include "content/scene/Backdrop.h"
#include "content/scene/GameContent.h"
#include "content/scene/Layout.h"
#include "content/scene/LevelLoadNotice.h"
#include "content/scene/PlayHud.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "playui/GameUI.h"
#include "startup/SdkManager.h"
#include "startup/SdkUI.h"

namespace content {
using engine::SceneObject;
using engine::World;

namespace {
// Screws neither push one another nor set off the catcher.
void SetUpCollisionLayers(World& w) {
    auto& physics = w.Physics();
    physics.SetLayerCollision(layout::kScrewLayer, layout::kScrewLayer, false);
    physics.SetLayerCollision(layout::kScrewLayer, layout::kCatcherLayer, false);
}

// Makes the four places where boxes stand, each with the path its close effect follows. Path
// points are local, so the place's own position is subtracted from the target: every path ends at
// the same world point (3.9, 7.3). For the first place, at x = -3.3, the last local point is (7.2,
// 1.3).
SceneObject& BoxPositions(World& w) {
    SceneObject& group = w.CreateObject("BoxPosGroup");
    for (int i = 0; i < 4; ++i) {
        SceneObject& pos = w.CreateObject("BoxPos" + std::to_string(i), &group);
        // Centres the row on x = 0: the places fall at -3.3, -1.1, 1.1 and 3.3.
        const float x = layout::kBoxSpacing * (float(i) - 1.5f);
        pos.SetPosition({x, layout::kBoxRowY, -1});
        // The close effect flies up to the progress picture in the top-right corner.
        pos.AddComponent<board::PathData>().localPoints = {{0, 0.8f, 0}, {3.9f - x, 7.3f - layout::kBoxRowY, 0}};
    }
    return group;
}

// Makes the holding slots the player starts with.
SceneObject& OutPointRow(World& w) {
    SceneObject& row = w.CreateObject("OutPointGroup");
    row.SetPosition({0, layout::kOutPointY, -1});
    for (int i = 0; i < layout::kStartOutPoints; ++i) {
        SceneObject& point = w.Instantiate("Prefab/OutPoint/OutPoint", &row);
        // Centres the row for whatever count is set: five slots stand at -2.4, -1.2, 0, 1.2 and
        // 2.4.
        point.SetLocalPosition({layout::kOutPointSpacing * (float(i) - float(layout::kStartOutPoints - 1) / 2), 0, 0});
    }
    return row;
}

// Builds the spare tray near the bottom of the screen as group, "Base" and "Point", each the child
// of the one before.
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

// A strip 60 units wide and 2 high, from y = -15 to -13. The camera's lower edge is at -8, so
// whatever reaches the strip has already left the picture.
SceneObject& Catcher(World& w) {
    SceneObject& catcher = w.CreateObject("DestroyPlane");
    catcher.SetPosition({0, layout::kCatcherY, 0});
    catcher.SetLayer(layout::kCatcherLayer);
    auto& shape = catcher.AddComponent<engine::PolygonCollider2D>();
    shape.points = {{-30, -1}, {30, -1}, {30, 1}, {-30, 1}};
    // A trigger reports contact without stopping what falls into it.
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
    // Starts hidden; the controller gets a reference to it and can still reach it.
    marker.SetActive(false);
    return marker;
}

}  // namespace

// Builds the parts first and the controller last, because the controller is wired by references to
// objects that must exist by then. The HUD also needs the canvas, the advert object and the
// backdrop ready before it.
void BuildGameScene(World& w, const LevelLibrary& levels) {
    SetUpCollisionLayers(w);
    SceneObject& background = BuildBackdrop(w);

    SceneObject& boxRow = w.CreateObject("BoxGroup");
    boxRow.AddComponent<board::BoxGroupData>();
    SceneObject& positions = BoxPositions(w);
    SceneObject& outPoints = OutPointRow(w);
    SceneObject& backUp = BackUpGroup(w);
    Catcher(w);
    SceneObject& warning = Warning(w);
    // The name matters: the advert plug-in addresses its messages to it.
    SceneObject& advert = w.CreateObject(kAdvertObject);
    advert.AddComponent<startup::SdkManager>();
    advert.AddComponent<startup::SdkUI>();
    SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    playui::GameUI& gameUI = BuildPlayHud(w, canvas, advert, background);

    SceneObject& ctrlObject = w.CreateObject("GameCtrl");
    auto& ctrl = ctrlObject.AddComponent<board::GameCtrl>();
    // Has to sit on the controller's own object, where it looks up GameCtrl to learn whether the
    // level was built.
    ctrlObject.AddComponent<LevelLoadNotice>(levels);
    ctrl.boxGroup = boxRow.Ref();
    ctrl.boxPosGroup = positions.Ref();
    ctrl.outPointGroup = outPoints.Ref();
    ctrl.backUpScrewGroup = backUp.Ref();
    ctrl.warningObj = warning.Ref();
    ctrl.gameUI = gameUI.Object().Ref();
    // The HUD is made before the controller, so its link back can be set only now.
    gameUI.gameCtrl = ctrl.WeakSelf<board::GameCtrl>();
}

}  // namespace content
