/*
 * Holds the shared game state and the single instance through which scenes reach it. The counter
 * methods change a record field, advance the weekly task if asked, and save, in that order. Volume
 * and shake settings bypass the record and go to the preferences store, with volume changes also
 * raised as events. The Send methods only raise an event for its subscribers.
 */
#include "state/GlobalManager.h"

#include <fmt/format.h>

#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "state/WeeklyTasks.h"

namespace game {

GlobalManager::GlobalManager() : deviceClock(LocalDateTime::SystemNowMs) {}

GlobalManager& GlobalManager::Instance() {
    static GlobalManager instance;
    return instance;
}

// Assigns over the existing object, so references from Instance() stay valid, but all
// subscriptions are dropped.
void GlobalManager::ResetForTests() { Instance() = GlobalManager(); }

void GlobalManager::SetDeviceClockForTests(std::function<int64_t()> nowMs) { deviceClock = std::move(nowMs); }

void GlobalManager::SendGetAdRewardEvent() { GetAdRewardEvent.Raise(); }
void GlobalManager::SendAdLoadFailedEvent(int32_t errorCode) { AdLoadFailedEvent.Raise(errorCode); }
void GlobalManager::SendCheckGetTipEvent() { CheckGetTipEvent.Raise(); }

void GlobalManager::CountForTaskAndSave(bool isInTask, std::string_view taskName) {
    // Has to come before Save, because the task list is written as part of the record.
    if (isInTask) ChangeWeeklyTasks(taskName, 1);
    Save();
}

void GlobalManager::AddAndCount(int32_t& field, int32_t num, bool isInTask, std::string_view taskName) {
    field += num;
    CountForTaskAndSave(isInTask, taskName);
}

// With recordLevel 12 and level 5 being played, a win makes nowLevel 6 and the file keeps 12.
// Playing level 12 instead, a win gives 13, which is beyond the record, so recordLevel becomes 13
// as well.
void GlobalManager::ModifyNowLevel(int32_t num, bool isInTask) {
    nowLevel += num;
    // A win in a run on a chosen level reaches the record only when it goes beyond it.
    if (recordLevel && nowLevel > *recordLevel) recordLevel = nowLevel;
    CountForTaskAndSave(isInTask, kPassLevelTask);
}
void GlobalManager::ModifyNowLogInDay(int32_t num, bool isInTask) {
    AddAndCount(nowLogInDay, num, isInTask, kLogInDayTask);
}
void GlobalManager::ModifyAddOutPointNum(int32_t num, bool isInTask) {
    AddAndCount(addOutPointNum, num, isInTask, kAddPointTask);
}
void GlobalManager::ModifyDestroyPlaneNum(int32_t num, bool isInTask) {
    AddAndCount(destroyPlaneNum, num, isInTask, kDestroyPlaneTask);
}
void GlobalManager::ModifyClearOutPointNum(int32_t num, bool isInTask) {
    AddAndCount(clearOutPointNum, num, isInTask, kClearPointTask);
}

// Only the task is advanced; num is ignored because there is no field to add it to.
void GlobalManager::ModifyRiviveTime(int32_t /*num*/, bool isInTask) { CountForTaskAndSave(isInTask, kRiviveTask); }

void GlobalManager::ModifyNowSignInDay(int32_t num) {
    nowSignInDay += num;
    // Stamped before Save so that the day count and its date reach the file together.
    signInDate = LocalDateTime::FromEpochMs(deviceClock()).ToText();
    Save();
}

// The new count stays in memory until some other change saves the record.
void GlobalManager::ModifyTurnTableTime(int32_t num) { turnTableTime += num; }

void GlobalManager::ChangeSkinID(int32_t id) {
    skinID = id;
    Save();
}

void GlobalManager::ChangeBgID(int32_t id) {
    bgID = id;
    Save();
}

namespace {

// A volume is 0 to 1; a hand-edited value outside is clamped and the clamped
// value stored, so that it is reported once.
float StoredVolume(const char* key) {
    // A missing key reads as 1, full volume, and passes the check below without a warning.
    const float stored = engine::Preferences::GetFloat(key, 1);
    if (stored >= 0 && stored <= 1) return stored;
    // 1.7 becomes 1 and -0.5 becomes 0. A NaN fails every comparison, so it also ends as 0.
    const float volume = stored > 1 ? 1.0f : 0.0f;
    engine::Log::Warn(fmt::format("Preferences: \"{}\" is {}, outside 0 to 1; using {}", key, stored, volume));
    engine::Preferences::SetFloat(key, volume);
    return volume;
}

}  // namespace

// Though const, this may write to the preferences store when the stored value is out of range.
float GlobalManager::GetMusicVolume() const { return StoredVolume("Music"); }
float GlobalManager::GetSoundVolume() const { return StoredVolume("Sound"); }
int GlobalManager::GetShake() const { return engine::Preferences::GetInt("Shake", 1); }

void GlobalManager::ChangeMusicVolume(float volume) {
    // Stored before the event is raised, so a subscriber that calls GetMusicVolume already gets
    // the new value. No range check is made here; StoredVolume does that on reading.
    engine::Preferences::SetFloat("Music", volume);
    MusicVolumeEvent.Raise(volume);
}

void GlobalManager::ChangeSoundVolume(float volume) {
    engine::Preferences::SetFloat("Sound", volume);
    SoundVolumeEvent.Raise(volume);
}

void GlobalManager::ChangeShake(int i) { engine::Preferences::SetInt("Shake", i); }

}  // namespace game
