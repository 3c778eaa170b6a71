/*
 * Applies an instant handed in by the caller to the player record. GetCurrTime stores it as the
 * turntable date or passes it to LogIn, which compares it with the instant saved last time to
 * decide whether a new week or a new day has begun. A new week refills the tasks, a new day resets
 * the turntable count, and the time left to Monday becomes a text. IsOneDay stands apart and
 * compares dates by the device clock.
 */
#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/io/Localization.h"
#include "engine/io/Log.h"
#include "state/GlobalManager.h"

namespace game {
namespace {

std::optional<int64_t> ParseMs(const std::string& text) {
    int64_t ms = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The number must fill the whole text, so "12a" fails just as an empty text does.
    if (error != std::errc() || end != text.data() + text.size() || ms < 0 || ms > kLastSaneMs) return std::nullopt;
    return ms;
}

std::string CountdownText(int64_t days, int64_t hours) {
    return fmt::format("{}{}{}{}", days, engine::L("Time_Day"), hours, engine::L("Time_Hour"));
}

}  // namespace

void GlobalManager::GetCurrTime(const LocalDateTime& localDateTime, std::string_view type) {
    const std::string nowText = std::to_string(localDateTime.EpochMs());
    if (type == "turntable") {
        lastTurnTableDate = nowText;
        Save();
    } else if (type == "login") {
        LogIn(localDateTime, nowText);
    }
}

void GlobalManager::LogIn(const LocalDateTime& now, const std::string& nowText) {
    engine::Log::Write("登录");
    if (lastLogInDate.empty()) {
        engine::Log::Write("lastLogInDate为空值");
        lastLogInDate = nowText;
    }
    std::optional<int64_t> lastMs = ParseMs(lastLogInDate);
    if (!lastMs) {
        // A hand-edited record: count this answer as the first log-in.
        engine::Log::Warn(fmt::format("lastLogInDate \"{}\" is not a number of milliseconds from 1970 to 9999; counting from now",
                                       lastLogInDate));
        lastLogInDate = nowText;
        lastMs = now.EpochMs();
    }
    const LocalDateTime last = LocalDateTime::FromEpochMs(*lastMs);

    LocalDateTime monday = GetCurrentWeeklyMonday(last);
    if (now > monday) {
        engine::Log::Write(fmt::format("重置任务{}{}", now.ToText(), monday.ToText()));
        // Clearing comes first because InitWeeklyTasks appends to the list.
        taskDatas.clear();
        InitWeeklyTasks();
        taskAward1 = taskAward2 = taskAward3 = 0;
        taskEarnNum = 0;
        // The Monday after the last log-in has passed, so the countdown needs the one after now.
        monday = GetCurrentWeeklyMonday(now);
    }
    // On a Wednesday at 10:30 the span is 4 days and 13.5 hours, which gives 4 and 13; the minutes
    // are dropped.
    const int64_t span = std::abs(monday.ClockMsSince(now));
    const int64_t days = span / kMsPerDay;
    const int64_t hours = span % kMsPerDay / kMsPerHour;
    engine::Log::Write(fmt::format("当前日期：{}***下周一日期：{}***相差天数：{}天{}时", now.ToText(), monday.ToText(),
                                   days, hours));
    mondayTimeCount = CountdownText(days, hours);

    const LocalDateTime nextDay = last.StartOfDay(1);
    engine::Log::Write(fmt::format("今天{}上次存档{}***第二天{}", now.ToText(), last.ToText(), nextDay.ToText()));
    // The texts are equal on a first log-in or after a replaced record, where `last` is now itself
    // and cannot reach nextDay. The test must run before the next line overwrites the saved text.
    const bool newDay = now >= nextDay || lastLogInDate == nowText;
    lastLogInDate = nowText;
    if (newDay) {
        turnTableTime = 0;
        ModifyNowLogInDay(1, true);
    } else {
        Save();
    }
    LoginSeccess();
}

LocalDateTime GlobalManager::GetCurrentWeeklyMonday(const LocalDateTime& myTime) {
    // Sunday (0) gives 1 day, Monday (1) gives 0 and so 7, Saturday (6) gives -5 and so 2; the
    // result lies after myTime on every weekday.
    const int toMonday = 1 - myTime.DayOfWeek();
    return myTime.StartOfDay(toMonday > 0 ? toMonday : toMonday + 7);
}

bool GlobalManager::IsOneDay() const {
    if (signInDate.empty()) return false;
    const auto signedIn = LocalDateTime::Parse(signInDate);
    if (!signedIn) {
        engine::Log::Warn(fmt::format("signInDate \"{}\" is not a date (YYYY/MM/DD HH:MM:SS)", signInDate));
        return false;
    }
    const auto today = LocalDateTime::FromEpochMs(deviceClock());
    return signedIn->Year() == today.Year() && signedIn->Month() == today.Month() && signedIn->Day() == today.Day();
}

}  // namespace game
