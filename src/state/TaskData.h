#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One weekly task: its key, the progress so far, the target and the points it
// pays when the target is reached.
struct TaskData {
    std::string taskName;
    int32_t taskNum = 0;
    int32_t taskMaxNum = 0;
    int32_t earnNum = 0;

    bool operator==(const TaskData&) const = default;
};

// The task list as one JSON object, {"items":[...]}, the form the save file
// embeds as text.
struct TaskListClass {
    std::vector<TaskData> items;
};

// The week has six tasks; a list far longer than that is damage, not progress.
constexpr std::size_t kMaxTasks = 64;

std::string ToJsonText(const TaskListClass& list);
// Throws std::runtime_error saying what is wrong with the text (within 64 KB
// and kMaxTasks tasks).
TaskListClass TaskListFromJsonText(std::string_view text);

}  // namespace game
