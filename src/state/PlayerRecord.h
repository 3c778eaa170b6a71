#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "state/TaskData.h"

namespace game {

// The eighteen fields of the player record with their brand-new values. The
// manager holds the task list as tasks; the file form holds it as JSON text.
template <class TaskList>
struct PlayerRecord {
    std::string lastLogInDate;  // ms since 1970 UTC of the last log-in answer, decimal; empty before
    int32_t nowLogInDay = 0;
    int32_t nowLevel = 1;
    int32_t nowSignInDay = 0;
    std::string signInDate;  // local "YYYY/MM/DD HH:MM:SS" of the last sign-in; empty before
    int32_t skinID = 0;
    int32_t bgID = 0;
    int32_t addOutPointNum = 0;
    int32_t destroyPlaneNum = 0;
    int32_t clearOutPointNum = 0;
    std::string lastTurnTableDate;  // same form as lastLogInDate
    int32_t turnTableTime = 0;
    int32_t taskEarnNum = 0;
    TaskList taskDatas{};
    int32_t taskAward1 = 0;
    int32_t taskAward2 = 0;
    int32_t taskAward3 = 0;
    int32_t getFavoritesPrize = 0;
};

// The record as written to the file "GameData".
using SaveData = PlayerRecord<std::string>;

// Calls f(name, field...) for each field in file order, taking that field from
// every record given: one record to serialise it, two to copy between them.
template <class F, class... Records>
void ForEachRecordField(F&& f, Records&... records) {
    f("lastLogInDate", records.lastLogInDate...);
    f("nowLogInDay", records.nowLogInDay...);
    f("nowLevel", records.nowLevel...);
    f("nowSignInDay", records.nowSignInDay...);
    f("signInDate", records.signInDate...);
    f("skinID", records.skinID...);
    f("bgID", records.bgID...);
    f("addOutPointNum", records.addOutPointNum...);
    f("destroyPlaneNum", records.destroyPlaneNum...);
    f("clearOutPointNum", records.clearOutPointNum...);
    f("lastTurnTableDate", records.lastTurnTableDate...);
    f("turnTableTime", records.turnTableTime...);
    f("taskEarnNum", records.taskEarnNum...);
    f("taskDatas", records.taskDatas...);
    f("taskAward1", records.taskAward1...);
    f("taskAward2", records.taskAward2...);
    f("taskAward3", records.taskAward3...);
    f("getFavoritesPrize", records.getFavoritesPrize...);
}

// The file form: one object of the eighteen members in field order.
nlohmann::ordered_json ToJson(const SaveData& record);
// Takes the members by name; a missing member keeps its new-record value.
// Throws std::runtime_error naming a member of the wrong type.
void FromJson(const nlohmann::json& document, SaveData& record);

}  // namespace game
