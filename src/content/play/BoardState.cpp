/*
 * Takes a snapshot of the running game as JSON, read from the live scene objects each time it is
 * asked for. BoardStateJson first adds what exists in any scene, such as the record and open
 * windows, and adds the board's part only when the world holds a GameCtrl. The helpers each build
 * one value and mostly turn absent objects into null, false or an empty array. A screw is known
 * throughout by its index in AllScrews, so ids under outPoints and backup point into the screws
 * array.
 */
#include "content/play/BoardState.h"

#include <algorithm>
#include <unordered_set>

#include "board/BoxData.h"
#include "board/GameCtrl.h"
#include "board/GroupData.h"
#include "board/OutPointData.h"
#include "board/PlaneData.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "board/PlaneManager.h"
#include "board/ScrewData.h"
#include "engine/bridge/desktop/AdvertStandIn.h"
#include "playui/GameUI.h"
#include "startup/FirstUI.h"
#include "state/GlobalManager.h"

namespace content {
using engine::ObjRef;
using engine::SceneObject;
using nlohmann::json;

namespace {
// The screws still counted by the board, looked up once per state line rather than per screw.
std::unordered_set<const SceneObject*> Counted(const board::GameCtrl& ctrl) {
    // Holds raw pointers, so the set is good only while the screws live; Screws builds it, uses it
    // and drops it within one call. Refs that no longer lead to an object are left out.
    std::unordered_set<const SceneObject*> counted;
    for (auto& ref : ctrl.screwList)
        if (auto* s = ref.Get()) counted.insert(s);
    return counted;
}

// The order of the tests decides the answer. A screw the board no longer counts is removed
// wherever it hangs, and one under way is flying even if its parent is already a plane or box
// holder. Only then does the hierarchy speak, and a place that matches none of the names falls
// back to flying.
const char* Where(const std::unordered_set<const SceneObject*>& counted, SceneObject& s) {
    auto& data = *s.GetComponent<board::ScrewData>();
    if (!counted.contains(&s)) return "removed";
    if (data.startAction || data.isMove) return "flying";
    SceneObject* parent = s.Parent();
    SceneObject* grand = parent ? parent->Parent() : nullptr;
    // A screw on a plane is the plane's direct child, while in a box or out point it hangs one
    // level deeper, hence the parent here and the grandparent below. For the backup group only the
    // topmost object counts, at whatever depth.
    if (board::NameHas(parent, "Plane")) return "plane";
    if (board::NameHas(grand, "Box")) return "box";
    if (board::NameHas(grand, "OutPoint")) return "outpoint";
    if (board::NameHas(&s.Root(), "BackUpScrewGroup")) return "backup";
    return "flying";
}

// Keeps the order of the list and looks each ref up in AllScrews: with all screws A, B, C, the
// list C, A gives [2, 0]. A ref that is not found is skipped, so the result can be shorter than
// the list.
json ScrewIds(const board::GameCtrl& ctrl, const std::vector<ObjRef>& list) {
    json ids = json::array();
    for (auto& ref : list) {
        const auto& all = ctrl.AllScrews();
        auto it = std::find_if(all.begin(), all.end(), [&](const ObjRef& r) { return r == ref; });
        if (it != all.end()) ids.push_back(it - all.begin());
    }
    return ids;
}

json Screws(board::GameCtrl& ctrl) {
    json screws = json::array();
    const auto& all = ctrl.AllScrews();
    const auto counted = Counted(ctrl);
    engine::Camera* camera = ctrl.GetWorld().MainCamera();
    for (size_t id = 0; id < all.size(); ++id) {
        SceneObject* s = all[id].Get();
        json entry{{"id", id}};
        // A screw that is gone still gets an entry, which keeps the array index equal to the id.
        // It has no position, so x, y and screen are absent rather than null.
        if (!s) {
            entry.update({{"color", nullptr}, {"where", "removed"}, {"group", nullptr}, {"ice", 0}, {"free", false}});
            screws.push_back(entry);
            continue;
        }
        auto& data = *s->GetComponent<board::ScrewData>();
        const char* where = Where(counted, *s);
        entry["color"] = board::ColorName(data.NowColor);
        entry["where"] = where;
        // The string_view makes this compare the text; two plain char pointers would compare
        // addresses. The result "plane" guarantees a parent, and the parent's own parent is taken
        // as the group, reported by its place among its siblings.
        entry["group"] = std::string_view(where) == "plane" ? json(s->Parent()->Parent()->SiblingIndex()) : json(nullptr);
        entry["ice"] = data.iceTime;
        entry["free"] = ctrl.WouldAcceptTap(*s);
        const engine::Vec3 p = s->Position();
        entry["x"] = p.x;
        entry["y"] = p.y;
        if (camera) {
            const engine::Vec2 screen = camera->WorldToScreen(p);
            entry["screen"] = {screen.x, screen.y};
        }
        screws.push_back(entry);
    }
    return screws;
}

json Boxes(const board::GameCtrl& ctrl) {
    json boxes = json::array();
    for (SceneObject* box : ctrl.LiveBoxes()) {
        auto& data = *box->GetComponent<board::BoxData>();
        boxes.push_back({{"pos", data.posID},
                         {"color", board::ColorName(data.NowColor)},
                         {"claimed", data.nowScrewNum},
                         {"arrived", data.screwList.size()}});
    }
    return boxes;
}

json OutPoints(const board::GameCtrl& ctrl) {
    json points = json::array();
    for (SceneObject* p : ctrl.OutPoints()) {
        const ObjRef& screw = p->GetComponent<board::OutPointData>()->screwObj;
        // An empty point becomes null instead of being dropped, so the array index stays the
        // point's place. A screw that AllScrews does not hold also gives null, because ScrewIds
        // then returns an empty array.
        json ids = screw ? ScrewIds(ctrl, {screw}) : json::array();
        points.push_back(ids.empty() ? json(nullptr) : ids[0]);
    }
    return points;
}

json Groups(const board::GameCtrl& ctrl) {
    json groups = json::array();
    SceneObject* root = ctrl.planeGroup.Get();
    if (!root) return groups;
    // The value is the number of planes in each group's planeList, in the same group order as
    // GroupColors, so one index reads both arrays.
    for (SceneObject* g : root->GetComponent<board::PlaneManager>()->Groups())
        groups.push_back(g->GetComponent<board::GroupData>()->planeList.size());
    return groups;
}

// Every plane still in the scene, dropped-out ones too: where it is and how it hangs.
json Planes(engine::World& world) {
    json planes = json::array();
    // Walks the whole scene from its top-level objects instead of through planeGroup, so a plane
    // that no longer hangs under a group is still found.
    for (SceneObject* top : world.TopLevelObjects())
        for (auto* plane : top->GetComponentsInChildren<board::PlaneData>()) {
            SceneObject& o = plane->Object();
            if (o.IsDestroyed()) continue;
            // Position, layer, body and material all belong to the child "Base", not to the object
            // that carries PlaneData. The entry's name still comes from the plane object.
            SceneObject& base = o.Require("Base");
            const auto* body = base.GetComponent<engine::Rigidbody2D>();
            const engine::Vec3 p = base.Position();
            const auto& material = base.GetComponent<engine::SpriteRenderer>()->material;
            // A plane counts as pinned only when its body is frozen in every direction; without a
            // body it is not pinned. A missing material reads as 0 for brightness and dissolve.
            planes.push_back({{"name", o.Name()},
                              {"layer", base.Layer()},
                              {"pinned", body && body->GetConstraints() == engine::Constraints::FreezeAll},
                              {"screws", plane->screwList.size()},
                              {"x", p.x},
                              {"y", p.y},
                              {"rotation", base.Rotation()},
                              {"brightness", material ? material->GetFloat("_Brightness") : 0.0f},
                              {"dissolve", material ? material->GetFloat("_Value") : 0.0f}});
        }
    return planes;
}

json GroupColors(const board::GameCtrl& ctrl) {
    json colors = json::array();
    if (SceneObject* root = ctrl.planeGroup.Get())
        for (SceneObject* g : root->GetComponent<board::PlaneManager>()->Groups())
            colors.push_back(g->GetComponent<board::GroupData>()->colorID);
    return colors;
}

json Record() {
    auto& g = game::GlobalManager::Instance();
    return {{"nowLevel", g.nowLevel},
            {"addOutPointNum", g.addOutPointNum},
            {"destroyPlaneNum", g.destroyPlaneNum},
            {"clearOutPointNum", g.clearOutPointNum},
            {"skinID", g.skinID},
            {"taskEarnNum", g.taskEarnNum}};
}

bool IsWindow(const SceneObject& o) {
    return o.Name().starts_with("Win_") || o.Name().ends_with("UI") || o.Name().ends_with("_Massage");
}

json OpenWindows(engine::World& world) {
    json open = json::array();
    if (auto* hud = world.FindComponent<playui::GameUI>())
        for (SceneObject* c : hud->Object().Children())
            if (c->ActiveSelf() && !c->IsDestroyed() && IsWindow(*c)) open.push_back(c->Name());
    if (SceneObject* canvas = world.Find("Canvas"))
        for (SceneObject* c : canvas->Children())
            if (!c->IsDestroyed() && c->ActiveSelf() && c->Name().ends_with("_Massage")) open.push_back(c->Name());
    if (auto* start = world.FindComponent<startup::FirstUI>())
        for (const char* name : {"UserPrivite", "PrivateContract", "Win_Massage"})
            if (SceneObject* w = start->Object().Find(name); w && w->ActiveSelf()) open.push_back(name);
    if (SceneObject* advert = world.Find(engine::AdvertStandIn::kObjectName); advert && !advert->IsDestroyed())
        open.push_back(advert->Name());
    return open;
}
// Every button under `root` that can be pressed now, by its path from `root`, at
// the centre of its rectangle on the screen.
json PressableButtons(const SceneObject& root) {
    json buttons = json::object();
    for (auto* button : root.GetComponentsInChildren<engine::UIButton>(false)) {
        const auto* rect = button->Object().GetComponent<engine::RectTransform>();
        if (!rect || !button->IsActiveAndEnabled() || !button->interactable) continue;
        std::string path = button->Object().Name();
        // Climbs from the button to root and puts each name in front, leaving out root itself: a
        // button B under A gives "A/B". Paths are the object's keys, so of two buttons with the
        // same path the later one replaces the earlier.
        for (const SceneObject* o = button->Object().Parent(); o && o != &root; o = o->Parent()) path = o->Name() + "/" + path;
        const engine::Rect r = rect->ScreenRect();
        buttons[path] = {r.x + r.width / 2, r.y + r.height / 2};
    }
    return buttons;
}

// Looks at the object's own active flag and not at its ancestors'; a path that leads nowhere
// counts as hidden.
bool Shown(const SceneObject& hud, std::string_view path) {
    const SceneObject* o = hud.Find(path);
    return o && o->ActiveSelf();
}

// An absent object, an object without a text component and an empty text all come back as an empty
// string.
std::string TextAt(const SceneObject& hud, std::string_view path) {
    const SceneObject* o = hud.Find(path);
    const auto* text = o ? o->GetComponent<engine::UIText>() : nullptr;
    return text ? text->text : std::string();
}

// What the play screen shows beside its windows: caption, stock badges (null when
// hidden), the add-out-point video marker, the shown switch buttons, tip marks and
// the unlock buttons still offered. A window not built yet is not built for it: the
// interface says what the options window shows.
json Hud(const playui::GameUI& ui) {
    const SceneObject& hud = ui.Object();
    // Whether the options window exists decides where its values come from: its own objects once
    // it is built, or the answers of GameUI before that. Searching an unbuilt window would find
    // nothing and report every switch as "none".
    const bool options = ui.IsBuilt("Win_Option");
    json badges;
    for (const char* item : {"Item_AddOutPoint", "Item_DestroyPlane", "Item_ClearOutPoint"}) {
        const std::string badge = std::string("Bottom_ButtonGroup/") + item + "/ItemNum";
        badges[item] = Shown(hud, badge) ? json(TextAt(hud, badge + "/Text")) : json(nullptr);
    }
    json switches;
    for (const char* row : {"Music", "Sound", "Shake"}) {
        const std::string at = std::string("Win_Option/Window/") + row;
        if (!options)
            switches[row] = ui.ShowsSwitchOn(row) ? "on" : "off";
        else
            switches[row] = Shown(hud, at + "/Button_On") ? "on" : Shown(hud, at + "/Button_Off") ? "off" : "none";
    }
    json unlock = json::array();
    // Lists the positions whose button shows, so with only the second one left the array is [3],
    // not a pair of flags.
    for (int position : {2, 3})
        if (Shown(hud, "Button_UnlockBox_" + std::to_string(position))) unlock.push_back(position);
    return {{"caption", TextAt(hud, "Top_ButtonGroup/LevelText")},
            {"badges", badges},
            {"videoMarker", Shown(hud, "Bottom_ButtonGroup/Item_AddOutPoint/Video")},
            {"switches", switches},
            {"tipMarks",
             {{"option", Shown(hud, "Top_ButtonGroup/Button_Option/TipMark")},
              {"optionWindow", options ? Shown(hud, "Win_Option/Window/TipMark") : ui.ShowsOptionTipMark()}}},
            {"unlockButtons", unlock},
            {"buttons", PressableButtons(hud)},
            {"loseText", TextAt(hud, "Win_Lose/Window/Mask/Text")}};
}

// The start-up screen's bar, while it is shown.
json StartProgress(engine::World& world) {
    // Each step yields null if the one before it did, so any missing link, be it the screen, its
    // "Progress" child or the slider, ends in a JSON null.
    auto* start = world.FindComponent<startup::FirstUI>();
    SceneObject* bar = start ? start->Object().Find("Progress") : nullptr;
    auto* slider = bar ? bar->GetComponent<engine::UISlider>() : nullptr;
    return slider ? json(slider->value) : json(nullptr);
}
}  // namespace

json BoardStateJson(engine::World& world) {
    json state;
    state["scene"] = world.ActiveScene();
    state["frame"] = world.GetTime().frameCount;
    state["startProgress"] = StartProgress(world);
    if (auto* start = world.FindComponent<startup::FirstUI>()) state["startButtons"] = PressableButtons(start->Object());
    state["record"] = Record();
    state["windows"] = OpenWindows(world);
    auto* ctrl = world.FindComponent<board::GameCtrl>();
    auto* hud = world.FindComponent<playui::GameUI>();
    // A lose window that cannot be found counts as not lost, so the key is present, and false,
    // even without a play screen.
    state["lost"] = hud && hud->Object().Find("Win_Lose") && hud->Object().Find("Win_Lose")->ActiveSelf();
    state["progress"] = hud ? hud->ShownProgress() : 0;
    if (hud) state["hud"] = Hud(*hud);
    // Without a board the object ends here, and the keys from "level" on are absent rather than
    // null. Whoever reads the state has to test for them.
    if (!ctrl) return state;
    // Once the board is won, nowLevel is taken to have moved on already, so one is taken off to
    // name the level on screen: 6 reads as 5 after a win and as 6 during play.
    state["level"] = game::GlobalManager::Instance().nowLevel - (ctrl->IsWon() ? 1 : 0);
    state["won"] = ctrl->IsWon();
    state["screws"] = Screws(*ctrl);
    state["boxes"] = Boxes(*ctrl);
    state["outPoints"] = OutPoints(*ctrl);
    state["backup"] = ScrewIds(*ctrl, ctrl->backUpScrewList);
    state["limitBoxNum"] = ctrl->limitBoxNum;
    state["maxOutPointNum"] = ctrl->maxOutPointNum;
    state["groups"] = Groups(*ctrl);
    state["groupColors"] = GroupColors(*ctrl);
    state["planes"] = Planes(world);
    state["choosePlane"] = ctrl->isChoosePlane;
    return state;
}

}  // namespace content
