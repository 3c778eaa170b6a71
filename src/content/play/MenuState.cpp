/*
 * Builds a JSON picture of the main menu by reading the live scene and the global record. The
 * public menu function finds the menu component, takes the object it sits on as the root, and
 * passes that root to small helpers that look parts up by path below it. Parts fetched with
 * Require are taken as present, while those fetched with Find are tested for null first. The
 * scene-wide function chooses between this picture and the board's by whether a menu component
 * exists.
 */
#include "content/play/MenuState.h"

#include <cmath>

#include "content/play/BoardState.h"
#include "engine/ui/UI.h"
#include "engine/ui/WindowOpenAnimation.h"
#include "menu/MainUI.h"
#include "menu/TurntableUI.h"
#include "state/GlobalManager.h"

namespace content {
using engine::SceneObject;
using nlohmann::json;

namespace {
// False for a missing part as well as for one hidden by itself or by a parent, so the result
// cannot tell these cases apart.
bool Shown(const SceneObject& root, std::string_view path) {
    const SceneObject* o = root.Find(path);
    return o && o->ActiveInHierarchy();
}

json Record() {
    const auto& g = game::GlobalManager::Instance();
    return {{"nowLevel", g.nowLevel},           {"addOutPointNum", g.addOutPointNum},
            {"destroyPlaneNum", g.destroyPlaneNum}, {"clearOutPointNum", g.clearOutPointNum},
            {"skinID", g.skinID},               {"bgID", g.bgID},
            {"nowSignInDay", g.nowSignInDay},   {"turnTableTime", g.turnTableTime},
            {"lastTurnTableDate", g.lastTurnTableDate},
            {"taskEarnNum", g.taskEarnNum},     {"taskAward", {g.taskAward1, g.taskAward2, g.taskAward3}}};
}

// Looks at direct children only and picks windows by name. It starts as an empty array, so a menu
// with nothing open prints [] and not null.
json OpenWindows(const SceneObject& root) {
    json open = json::array();
    for (const SceneObject* c : root.Children()) {
        const std::string& name = c->Name();
        const bool window = name.starts_with("Win_") || name == "PrivateContract" || name == "PrizeMassage";
        // A window already destroyed can still stand among the children, hence the extra test.
        if (window && c->ActiveSelf() && !c->IsDestroyed()) open.push_back(name);
    }
    return open;
}

// The open windows whose opening animation still plays: their buttons are still
// on their way to where a click finds them.
json Opening(const SceneObject& root) {
    // A child that is inactive, has no "Window" panel or has no opening animation is passed over,
    // so absence from this list does not prove that a window is open.
    json opening = json::array();
    for (const SceneObject* c : root.Children()) {
        const SceneObject* panel = c->ActiveSelf() ? c->Find("Window") : nullptr;
        const auto* animation = panel ? panel->GetComponent<engine::WindowOpenAnimation>() : nullptr;
        if (animation && animation->IsPlaying()) opening.push_back(c->Name());
    }
    return opening;
}

// Reads each Button_On's own active flag, not its visibility, so the switches are reported
// correctly while the options window is closed.
json Switches(const SceneObject& root) {
    json rows;
    for (const char* row : {"Music", "Sound", "Shake"})
        rows[row] = root.Require(std::string("Win_Option/Window/") + row + "/Button_On").ActiveSelf() ? "on" : "off";
    return rows;
}

// The slot is -1 when the component is missing. The spin button is judged by its own flags and may
// count as enabled in a closed window, whereas lightOn also needs the window itself to be showing.
json Turntable(const SceneObject& root) {
    const SceneObject& window = root.Require("Win_Turntable");
    const auto* ui = window.GetComponent<menu::TurntableUI>();
    const auto* time = window.Require("Window/TimeText").GetComponent<engine::UIText>();
    const auto* spin = window.Require("Window/Button_ShareGetTime").GetComponent<engine::UIButton>();
    return {{"angle", window.Require("Window/Circle").LocalEuler().z},
            {"slot", ui ? ui->LastSlot() : -1},
            {"spinning", ui && ui->IsSpinning()},
            {"timeText", time ? time->text : ""},
            {"spinEnabled", spin && spin->interactable && spin->Object().ActiveSelf()},
            {"lightOn", Shown(root, "Win_Turntable/LightBackFX")}};
}

// Entries are numbered from 1. If those at sibling index 3 and 4 are grey, greyedFrom is 4 and
// greyed is 2; with none grey, greyedFrom is null.
json Collection(const SceneObject& root) {
    const SceneObject& content = root.Require("Win_Collect/Window/Scroll View/Viewport/Content");
    json greyed = json::array();
    for (const SceneObject* entry : content.Children())
        if (const SceneObject* grey = entry->Find("Gray"); grey && grey->ActiveSelf()) greyed.push_back(entry->SiblingIndex() + 1);
    const auto* rate = root.Require("Win_Collect/Window/Rate/RateNum").GetComponent<engine::UIText>();
    return {{"entries", content.ChildCount()}, {"greyedFrom", greyed.empty() ? json() : greyed.front()},
            {"greyed", greyed.size()}, {"rate", rate ? rate->text : ""}};
}

// Every button that can be pressed now, by its path below the menu root, with the
// screen point at its centre (what a click in the window must hit).
json Buttons(const SceneObject& root) {
    json buttons = json::object();
    // The trailing slash is cut off with the root's path, so a button at "Canvas/Menu/Win_A/Ok"
    // under root "Canvas/Menu" is listed as "Win_A/Ok".
    const std::string prefix = root.Path() + "/";
    for (auto* button : root.GetComponentsInChildren<engine::UIButton>(false)) {
        const SceneObject& o = button->Object();
        if (!button->interactable || !o.ActiveInHierarchy()) continue;
        const auto* rt = o.GetComponent<engine::RectTransform>();
        if (!rt) continue;
        const engine::Rect r = rt->ScreenRect();
        // The path is the key, so of two buttons with the same path the later one replaces the
        // earlier. A rectangle at x 100 and 55 wide has its centre at 127.5, which rounds to 128.
        buttons[o.Path().substr(prefix.size())] = {std::round(r.x + r.width / 2), std::round(r.y + r.height / 2)};
    }
    return buttons;
}
}  // namespace

json MenuStateJson(engine::World& world) {
    json state;
    state["scene"] = world.ActiveScene();
    state["frame"] = world.GetTime().frameCount;
    state["record"] = Record();
    auto* mainUI = world.FindComponent<menu::MainUI>();
    // Without a menu the object holds just scene, frame and record; a reader must not count on the
    // other keys.
    if (!mainUI) return state;
    const SceneObject& root = mainUI->Object();
    // Messages made from templates sit under the menu root or on the canvas; a
    // "Win_Massage" under the root is a window already listed.
    json windows = OpenWindows(root);
    // The cast gives both list entries one pointer type. The root may have no parent, so null is
    // skipped.
    for (const SceneObject* parent : {&root, static_cast<const SceneObject*>(root.Parent())}) {
        if (!parent) continue;
        for (const SceneObject* c : parent->Children()) {
            // Only children of the root were covered by OpenWindows, so the same name on the
            // canvas still has to be added here.
            const bool listed = parent == &root && c->Name().starts_with("Win_");
            if (!listed && c->Name().ends_with("_Massage") && c->ActiveSelf() && !c->IsDestroyed()) windows.push_back(c->Name());
        }
    }
    state["windows"] = windows;
    state["opening"] = Opening(root);
    state["tipMarks"] = {{"turntable", Shown(root, "Top_ButtonGroup/Button_TurnTable/TipMark")},
                         {"weeklyTasks", Shown(root, "Top_ButtonGroup/Button_WeeklyTasks/TipMark")}};
    state["switches"] = Switches(root);
    state["turntable"] = Turntable(root);
    state["collection"] = Collection(root);
    // The markers are held by handles that can be empty; an empty one reads as false.
    state["endMarkers"] = {{"end1", mainUI->objEnd1.Get() && mainUI->objEnd1.Get()->ActiveSelf()},
                           {"end2", mainUI->objEnd2.Get() && mainUI->objEnd2.Get()->ActiveSelf()}};
    state["buttons"] = Buttons(root);
    return state;
}

// Any scene without a menu component goes to the board's report, whether or not it is the play
// scene.
json SceneStateJson(engine::World& world) {
    if (world.FindComponent<menu::MainUI>()) return MenuStateJson(world);
    return BoardStateJson(world);
}

}  // namespace content
