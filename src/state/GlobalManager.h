#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/Event.h"
#include "state/LocalDateTime.h"
#include "state/PlayerRecord.h"
#include "state/TaskData.h"

namespace engine {
class JavaObject;
}

namespace game {

// Callback lists, named after the callbacks they carry.
using MusicVolumeChange = Event<float>;
using SoundVolumeChange = Event<float>;
using LoadSeccessDelegate = Event<>;
using LoadFailDelegate = Event<const std::string&>;
using LoginDateDelegate = Event<>;
using GetAdRewardDateDelegate = Event<>;
using AdLoadFailedDelegate = Event<int32_t>;
using CheckGetTipDelegate = Event<>;

// The one object that outlives scenes: the player record (the inherited
// fields, from lastLogInDate to getFavoritesPrize), the events between scenes,
// the counters, the settings, the weekly tasks and the day roll-over. Main
// thread only. Nearly every change of the record ends with Save().
class GlobalManager : public PlayerRecord<std::vector<TaskData>> {
public:
    // Created on first use with the new-record values; never destroyed.
    static GlobalManager& Instance();
    // For tests only: puts the object back to its first-use state (record,
    // run-time fields, events, device clock).
    static void ResetForTests();
    // For tests only: the device clock read by the sign-in date, in ms since
    // 1970 UTC.
    void SetDeviceClockForTests(std::function<int64_t()> nowMs);

    std::shared_ptr<engine::JavaObject> javaObject;  // the advert plug-in, once created

    MusicVolumeChange MusicVolumeEvent;
    SoundVolumeChange SoundVolumeEvent;
    LoadSeccessDelegate LoadSeccessEvent;
    LoadFailDelegate LoadFailEvent;  // raised by nothing at present
    LoginDateDelegate LoginDateEvent;
    GetAdRewardDateDelegate GetAdRewardEvent;
    AdLoadFailedDelegate AdLoadFailedEvent;
    CheckGetTipDelegate CheckGetTipEvent;

    int32_t maxLevel = 100;
    int32_t maxTurnTableTime = 2;
    std::string mondayTimeCount;  // countdown to the weekly reset; empty until a log-in answer
    bool isRestart = false;

    // The record and its file "GameData".
    void Save() const;
    // Reads the file; with none readable writes the in-memory record instead.
    // Raises LoadSeccessEvent in both cases.
    void Load();
    void DeletePlayerSavaFiles() const;
    // Plays `level` in this run without lowering the record: saves keep the
    // record's nowLevel (as it is now) unless a win goes beyond it.
    void PlayLevelOutsideTheRecord(int32_t level);

    void SendGetAdRewardEvent();
    void SendAdLoadFailedEvent(int32_t errorCode);
    void SendCheckGetTipEvent();

    // Counters: add num (unclamped), advance the weekly task by 1 when
    // isInTask, save.
    void ModifyNowLevel(int32_t num, bool isInTask);
    void ModifyNowLogInDay(int32_t num, bool isInTask);
    void ModifyAddOutPointNum(int32_t num, bool isInTask);
    void ModifyDestroyPlaneNum(int32_t num, bool isInTask);
    void ModifyClearOutPointNum(int32_t num, bool isInTask);
    void ModifyRiviveTime(int32_t num, bool isInTask);  // the record keeps no revive count
    void ModifyNowSignInDay(int32_t num);               // also stamps signInDate with the device clock
    void ModifyTurnTableTime(int32_t num);              // does not save
    void ChangeSkinID(int32_t id);
    void ChangeBgID(int32_t id);

    // Settings, in the preferences store.
    float GetMusicVolume() const;
    float GetSoundVolume() const;
    void ChangeMusicVolume(float volume);
    void ChangeSoundVolume(float volume);
    int GetShake() const;
    void ChangeShake(int i);

    // No ranking service is connected: a won level's score goes nowhere.
    void UpLoadRankScore() const {}

    // Applies a time service answer in mode "login" (day and week roll-over)
    // or "turntable"; any other mode does nothing.
    void GetCurrTime(const LocalDateTime& localDateTime, std::string_view type);
    // The first Monday 00:00 strictly after the date of myTime.
    static LocalDateTime GetCurrentWeeklyMonday(const LocalDateTime& myTime);
    // Whether the daily sign-in prize was collected today, by the device clock.
    bool IsOneDay() const;
    bool CanGetTurnTable() const { return turnTableTime < maxTurnTableTime; }

    // Weekly tasks.
    void InitWeeklyTasks();  // appends the six tasks at 0; does not save
    void ChangeWeeklyTasks(std::string_view taskName, int32_t taskNum);  // does not save
    bool CanGetTaskAward() const;
    void GetTaskAward(std::string_view awardName);  // "Award-1" to "Award-3"; saves

private:
    GlobalManager();

    void SetData(const SaveData& saveData);
    void LoadSeccess() const { LoadSeccessEvent.Raise(); }
    void LoginSeccess() const { LoginDateEvent.Raise(); }
    void CountForTaskAndSave(bool isInTask, std::string_view taskName);
    void AddAndCount(int32_t& field, int32_t num, bool isInTask, std::string_view taskName);
    void LogIn(const LocalDateTime& now, const std::string& nowText);

    std::function<int64_t()> deviceClock;
    std::optional<int32_t> recordLevel;  // the saved level while another one is played
};

}  // namespace game
