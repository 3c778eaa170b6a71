/*
 * Fills the weekly task list, counts progress on it and tracks the three awards. ChangeWeeklyTasks
 * turns finished tasks into points in taskEarnNum, CanGetTaskAward compares those points with the
 * award thresholds, and GetTaskAward marks an award as collected and saves.
 */
#include "state/WeeklyTasks.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/io/Log.h"
#include "state/GlobalManager.h"

namespace game {
namespace {

struct AwardDef {
    std::string_view name;
    int32_t points;  // ready from this many points of the week
    // A pointer to the manager's own flag, 0 until collected, so one table serves both award
    // methods.
    int32_t GlobalManager::*collected;
};

const std::array<AwardDef, 3> kAwards{{
    {"Award-1", 30, &GlobalManager::taskAward1},
    {"Award-2", 60, &GlobalManager::taskAward2},
    {"Award-3", 100, &GlobalManager::taskAward3},
}};

}  // namespace

std::vector<TaskData> NewWeeklyTasks() {
    std::vector<TaskData> tasks;
    for (const WeeklyTaskDef& task : kWeeklyTasks)
        tasks.push_back(TaskData{std::string(task.name), 0, task.maxNum, task.earnNum});
    return tasks;
}

// Appends without clearing, so a caller starting a new week must empty taskDatas first, as LogIn
// does.
void GlobalManager::InitWeeklyTasks() {
    for (TaskData& task : NewWeeklyTasks()) taskDatas.push_back(std::move(task));
}

void GlobalManager::ChangeWeeklyTasks(std::string_view taskName, int32_t taskNum) {
    auto task = std::find_if(taskDatas.begin(), taskDatas.end(),
                             [&](const TaskData& t) { return t.taskName == taskName; });
    if (task == taskDatas.end()) return;
    // A task pays once, on the step that reaches its target exactly.
    if (task->taskNum < task->taskMaxNum) {
        // LogInDay has target 3 and pays 20: a step of 1 from 2 reaches 3 and adds 20 points, and
        // later calls skip this block.
        task->taskNum += taskNum;
        if (task->taskNum == task->taskMaxNum) taskEarnNum += task->earnNum;
    }
    engine::Log::Write(fmt::format("{}+{}", task->taskName, task->taskNum));
    SendCheckGetTipEvent();
}

bool GlobalManager::CanGetTaskAward() const {
    return std::any_of(kAwards.begin(), kAwards.end(), [&](const AwardDef& award) {
        // With 60 points and Award-1 already collected, Award-2 still makes this true.
        return this->*award.collected == 0 && taskEarnNum >= award.points;
    });
}

void GlobalManager::GetTaskAward(std::string_view awardName) {
    for (const AwardDef& award : kAwards)
        if (award.name == awardName) this->*award.collected = 1;
    // An unknown name changes no flag but still saves.
    Save();
}

}  // namespace game
