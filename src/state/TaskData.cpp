/*
 * Converts the weekly task list to and from the JSON text that the save file holds as a single
 * string member. Reading checks the text from the outside in, first size and depth, then the outer
 * object, the list and its length, and last each task, and throws at the first thing that does not
 * fit.
 */
#include "state/TaskData.h"

#include "engine/io/BoundedJson.h"
#include "state/JsonFields.h"

namespace game {

using nlohmann::json;
using nlohmann::ordered_json;

std::string ToJsonText(const TaskListClass& list) {
    ordered_json items = ordered_json::array();
    for (const TaskData& task : list.items)
        items.push_back({{"taskName", task.taskName},
                         {"taskNum", task.taskNum},
                         {"taskMaxNum", task.taskMaxNum},
                         {"earnNum", task.earnNum}});
    return ordered_json{{"items", std::move(items)}}.dump();
}

TaskListClass TaskListFromJsonText(std::string_view text) {
    if (text.empty()) throw std::runtime_error("the text is empty");
    const auto parsed = engine::ParseBoundedJson(text, "taskDatas", {.maxBytes = 64 * 1024, .maxDepth = 8});
    if (!parsed) throw std::runtime_error(parsed.error);
    const json& document = *parsed.value;
    if (!document.is_object()) throw std::runtime_error("the text is not a JSON object");
    auto items = document.find("items");
    if (items == document.end() || !items->is_array()) throw std::runtime_error("member \"items\" is not a list");
    // The count is checked before the loop, so an overlong list is refused before any task is
    // built.
    if (items->size() > kMaxTasks)
        throw std::runtime_error(fmt::format("{} tasks, more than the limit of {}", items->size(), kMaxTasks));
    TaskListClass list;
    for (const json& item : *items) {
        if (!item.is_object())
            throw std::runtime_error(fmt::format("task {} is not an object", engine::ShortDump(item)));
        // The reference holds only until the next emplace_back, which may move the tasks. Members
        // missing from the item keep the defaults of TaskData.
        TaskData& task = list.items.emplace_back();
        ReadMember(item, "taskName", task.taskName);
        ReadMember(item, "taskNum", task.taskNum);
        ReadMember(item, "taskMaxNum", task.taskMaxNum);
        ReadMember(item, "earnNum", task.earnNum);
    }
    return list;
}

}  // namespace game
