/*
 * Shows the weekly task progress and pays out the point chests. RefreshTask draws rows, bar and
 * chests from the global record and makes each uncollected chest whose points are reached
 * pressable. ClickAward grants that chest's items, records the award and opens the chest, while
 * OpenGetAward brings up the prize window a moment later. Chests are matched by object name, so
 * the layout's names must agree with kChests.
 */
#include "menu/WeeklyTaskUI.h"

#include "engine/io/Log.h"
#include "engine/scene/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "menu/MainUI.h"
#include "menu/MenuParts.h"
#include "state/GlobalManager.h"

namespace menu {
using engine::SceneObject;

namespace {
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }

struct Chest {
    std::string_view name;
    int32_t points;
    int32_t addOutPoint, clearOutPoint, destroyPlane;
    const char* priceName;
};
constexpr Chest kChests[] = {
    {"Award-1", 30, 0, 0, 1, "DestroyPlane"},
    {"Award-2", 60, 1, 1, 0, "MixAddClear"},
    {"Award-3", 100, 1, 1, 1, "MixAll"},
};

// Returns null for an unknown name; the callers then grant nothing and open no prize window.
const Chest* ChestNamed(std::string_view name) {
    for (const Chest& c : kChests)
        if (c.name == name) return &c;
    return nullptr;
}

// The flags stand in the order of kChests, so one index serves both; it must be 0 to 2.
bool Collected(int index) {
    const int32_t flags[] = {Global().taskAward1, Global().taskAward2, Global().taskAward3};
    return flags[index] != 0;
}

void ShowOpen(SceneObject& chest, bool open) {
    menu::Part(chest, "Close").SetActive(!open);
    menu::Part(chest, "Open").SetActive(open);
}
}  // namespace

SceneObject& WeeklyTaskUI::Part(std::string_view path) const { return menu::Part(Object(), path); }

void WeeklyTaskUI::RefreshTask() {
    const auto tasks = Global().taskDatas;
    engine::Log::Write("taskDatas数量" + std::to_string(tasks.size()));
    SceneObject& rows = Part("Window/Task-Content");
    for (size_t i = 0; i < tasks.size(); ++i) {
        // Task i takes child i: too few rows throw, and rows beyond the last task are left
        // untouched.
        SceneObject* row = rows.Child(int(i));
        if (!row) throw std::runtime_error("\"" + rows.Path() + "\" has no row for task " + std::to_string(i));
        const auto& task = tasks[i];
        // Both counts become floats before the division, so 3 of 4 gives 0.75.
        SetSliderValue(menu::Part(*row, "Progress/Slider"), float(task.taskNum) / float(task.taskMaxNum));
        SetText(menu::Part(*row, "Progress/Num"), std::to_string(task.taskNum) + "/" + std::to_string(task.taskMaxNum));
    }
    for (int i = 0; i < 3; ++i) {
        ShowOpen(Part("Window/" + std::string(kChests[i].name)), Collected(i));
    }
    const float p = float(Global().taskEarnNum);
    // The segments cover 0 to 30, 30 to 60 and 60 to 100 points. At 45 points they are handed 1.5,
    // 0.5 and -0.375; keeping those within the bar is up to the slider.
    SetSliderValue(Part("Window/Progress/Progress-1"), p / 30);
    SetSliderValue(Part("Window/Progress/Progress-2"), (p - 30) / 30);
    SetSliderValue(Part("Window/Progress/Progress-3"), (p - 60) / 40);
    if (p >= 0) Part("Window/ProgressPoint/Point-0").SetActive(true);
    // The chests stand in rising order of points, so the loop can stop at the first one not
    // reached: 70 points light Point-1 and Point-2 and ready the first two chests unless
    // collected.
    for (int i = 0; i < 3 && p >= float(kChests[i].points); ++i) {
        Part("Window/ProgressPoint/Point-" + std::to_string(i + 1)).SetActive(true);
        if (!Collected(i)) MakeReady(Part("Window/" + std::string(kChests[i].name)));
    }
    SetText(Part("Window/DeadLine/DaysText"), Global().mondayTimeCount);
}

// Switches on the light and the button that RefreshTask found due; ClickAward puts the light out
// again.
void WeeklyTaskUI::MakeReady(SceneObject& chest) {
    menu::Part(chest, "ReadyLight").SetActive(true);
    menu::Part(chest, "Close/LightFX").SetActive(true);
    SceneObject& close = menu::Part(chest, "Close");
    SetInteractable(close, true);
    if (auto* pulse = close.GetComponent<engine::Animator>()) pulse->Restart();
}

void WeeklyTaskUI::ClickAward() {
    if (SceneObject* pressed = engine::ui::Selected(GetWorld())) ClickAward(*pressed);
}

void WeeklyTaskUI::ClickAward(SceneObject& pressedButton) {
    SceneObject& chest = *pressedButton.Parent();
    if (auto* animator = chest.GetComponent<engine::Animator>(); animator && animator->HasState("TaskAwardAni"))
        animator->Play("TaskAwardAni");
    if (const Chest* c = ChestNamed(chest.Name())) GrantItems(c->addOutPoint, c->clearOutPoint, c->destroyPlane);
    // Passes a reference that can be checked after the wait, since the chest may be gone by then.
    StartCoroutine(OpenGetAward(chest.Ref()));
    Global().GetTaskAward(chest.Name());
    // The chest opens at once, out of reach: a second press would pay it again.
    ShowOpen(chest, true);
    menu::Part(chest, "ReadyLight").SetActive(false);
    // Follows GetTaskAward, so the tip mark is checked once this award has been handed to the
    // record.
    if (SceneObject* root = mainUIObj.Get())
        if (auto* mainUI = root->GetComponent<MainUI>()) mainUI->CheckGetTipMark();
}

engine::Task WeeklyTaskUI::OpenGetAward(engine::ObjRef awardObj) {
    co_await engine::Wait(0.8);
    SceneObject* chest = awardObj.Get();
    if (!chest) co_return;
    // The count shown is 1 because a chest grants one of each kind it holds.
    if (const Chest* c = ChestNamed(chest->Name())) OpenGetPriceWin(Object(), c->priceName, 1);
}

}  // namespace menu
