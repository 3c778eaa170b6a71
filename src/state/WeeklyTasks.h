#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "state/TaskData.h"

namespace game {

inline constexpr std::string_view kRiviveTask = "Rivive";
inline constexpr std::string_view kAddPointTask = "AddPoint";
inline constexpr std::string_view kDestroyPlaneTask = "DestroyPlane";
inline constexpr std::string_view kClearPointTask = "ClearPoint";
inline constexpr std::string_view kLogInDayTask = "LogInDay";
inline constexpr std::string_view kPassLevelTask = "PassLevel";

struct WeeklyTaskDef {
    std::string_view name;
    int32_t maxNum;
    int32_t earnNum;
};

// The week's tasks in list order (the task window shows them in this order);
// their points add up to 100.
inline constexpr std::array<WeeklyTaskDef, 6> kWeeklyTasks{{
    {kRiviveTask, 6, 10},
    {kAddPointTask, 6, 10},
    {kDestroyPlaneTask, 6, 10},
    {kClearPointTask, 6, 10},
    {kLogInDayTask, 3, 20},
    {kPassLevelTask, 20, 40},
}};

// The week's tasks, all at 0.
std::vector<TaskData> NewWeeklyTasks();

}  // namespace game
