#include <type_traits>

#include <fmt/format.h>

#include "engine/io/Log.h"
#include "state/GlobalManager.h"
#include "state/SaveSystem.h"
#include "state/WeeklyTasks.h"

namespace game {
namespace {

constexpr const char* kSaveFile = "GameData";

// The embedded task list of a loaded file. A file written by an older or
// damaged save may carry an empty or unreadable one: the rest of the record
// is still good, so only the week's tasks start afresh then.
std::vector<TaskData> LoadedTasks(const std::string& text) {
    try {
        return TaskListFromJsonText(text).items;
    } catch (const std::exception& e) {
        engine::Log::Warn(fmt::format("{}: taskDatas is not a task list ({}); starting a fresh weekly task list",
                                       kSaveFile, e.what()));
        return NewWeeklyTasks();
    }
}

}  // namespace

void GlobalManager::Save() const {
    SaveData record;
    ForEachRecordField(
        [](const char*, auto& saved, const auto& current) {
            if constexpr (std::is_same_v<std::decay_t<decltype(current)>, std::vector<TaskData>>)
                saved = ToJsonText(TaskListClass{current});
            else
                saved = current;
        },
        record, *this);
    if (recordLevel) record.nowLevel = *recordLevel;
    SaveSystem::SaveByJson(kSaveFile, record);
}

void GlobalManager::PlayLevelOutsideTheRecord(int32_t level) {
    if (!recordLevel) recordLevel = nowLevel;
    nowLevel = level;
}

void GlobalManager::Load() {
    if (auto record = SaveSystem::LoadFromJson<SaveData>(kSaveFile)) {
        SetData(*record);
    } else {
        engine::Log::Write("firstsave");
        Save();
    }
    LoadSeccess();
}

void GlobalManager::SetData(const SaveData& saveData) {
    ForEachRecordField(
        [](const char*, auto& current, const auto& saved) {
            if constexpr (std::is_same_v<std::decay_t<decltype(current)>, std::vector<TaskData>>) {
                current = LoadedTasks(saved);
                engine::Log::Write(fmt::format("存档后taskDatas数量{}", current.size()));
            } else {
                current = saved;
            }
        },
        *this, saveData);
    // Levels count from 1; a record below that would never find its level.
    if (nowLevel < 1) {
        engine::Log::Warn(fmt::format("{}: nowLevel {} is below 1; playing level 1", kSaveFile, nowLevel));
        nowLevel = 1;
    }
}

void GlobalManager::DeletePlayerSavaFiles() const { SaveSystem::DeleteSaveFile(kSaveFile); }

}  // namespace game
