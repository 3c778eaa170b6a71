/*
 * Feeds chosen moments to GetCurrTime and checks what a log-in does to the day count, the
 * turntable, the weekly tasks, the countdown text and the save file. The text passed with the
 * moment decides its use: "login" runs the day and week rules, while "turntable" just records the
 * instant. Most rules compare the new moment with the one stored by the previous log-in, so tests
 * log in twice and change the record in between. The last two tests check the date arithmetic and
 * the date texts directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "StateTestSupport.h"

namespace {

using game::GlobalManager;
using game::LocalDateTime;
using Lines = std::vector<std::string>;

struct LoginCounter {
    int raised = 0;
    void OnLogin() { ++raised; }
};

// Every case runs in a zone without daylight saving and in one whose clocks
// change in the weeks used here (New York: 2023-03-12 02:00 forward,
// 2023-11-05 02:00 back).
class DayRolloverTest : public statetest::StateTest, public ::testing::WithParamInterface<const char*> {
protected:
    // By the time the body runs the zone is in force and logins already holds its target, which
    // the subscription needs.
    DayRolloverTest() : zone(GetParam()) {
        Manager().InitWeeklyTasks();
        Manager().LoginDateEvent.Subscribe<LoginCounter>(logins, &LoginCounter::OnLogin);
    }

    static LocalDateTime At(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
        // FromCivil takes whole seconds, so the milliseconds are added to the instant: a final
        // argument of 1 gives the first millisecond after that second.
        return LocalDateTime::FromEpochMs(LocalDateTime::FromCivil(year, month, day, hour, minute, second).EpochMs() +
                                          ms);
    }
    void LogIn(const LocalDateTime& now) { Manager().GetCurrTime(now, "login"); }
    int Progress(const std::string& name) const {
        for (const auto& task : Manager().taskDatas)
            if (task.taskName == name) return task.taskNum;
        // -1 keeps a task that is not in the list apart from one with no progress.
        return -1;
    }
    // Gives a weekly reset both task progress and award marks to clear.
    void MakeWeeklyProgress() {
        Manager().ModifyRiviveTime(0, true);
        Manager().ChangeWeeklyTasks("PassLevel", 20);
        Manager().taskAward1 = Manager().taskAward2 = 1;
    }

    statetest::ScopedTimeZone zone;
    std::shared_ptr<LoginCounter> logins = std::make_shared<LoginCounter>();
};

TEST_P(DayRolloverTest, TheFirstLogInEverIsANewDayWithoutAWeeklyReset) {
    Manager().turnTableTime = 2;
    const auto now = At(2023, 3, 12, 10, 0);

    LogIn(now);

    EXPECT_EQ(Manager().lastLogInDate, std::to_string(now.EpochMs()));
    EXPECT_EQ(Manager().nowLogInDay, 1);
    EXPECT_EQ(Progress("LogInDay"), 1);
    EXPECT_EQ(Manager().turnTableTime, 0);
    EXPECT_TRUE(log.Contains("lastLogInDate为空值"));
    EXPECT_FALSE(log.Contains("重置任务"));
    // Sunday 10:00 leaves 14 hours to midnight in New York as well, because its clocks had already
    // gone forward at 02:00.
    EXPECT_EQ(Manager().mondayTimeCount, "0d 14h");
    EXPECT_EQ(logins->raised, 1);
    EXPECT_NE(SavedText().find("\"lastLogInDate\":\"" + Manager().lastLogInDate + "\""), std::string::npos);
}

// 2023-11-05 lasts 25 hours in New York.
TEST_P(DayRolloverTest, ASecondLogInOnTheSameDayOnlyMovesTheDate) {
    LogIn(At(2023, 11, 5, 0, 30));
    Manager().turnTableTime = 1;
    const auto later = At(2023, 11, 5, 22, 0);

    // The repeated hour puts this 22.5 hours after the first log-in in New York and 21.5 in
    // Shanghai; the date is the same in both.
    LogIn(later);

    EXPECT_EQ(Manager().lastLogInDate, std::to_string(later.EpochMs()));
    EXPECT_EQ(Manager().nowLogInDay, 1);
    EXPECT_EQ(Progress("LogInDay"), 1);
    EXPECT_EQ(Manager().turnTableTime, 1);
    // The event is raised for a log-in on the same day too, not just for a new day.
    EXPECT_EQ(logins->raised, 2);
    EXPECT_NE(SavedText().find(Manager().lastLogInDate), std::string::npos);
}

TEST_P(DayRolloverTest, ALogInAfterMidnightIsANewDay) {
    LogIn(At(2023, 3, 11, 23, 0));
    Manager().turnTableTime = 2;

    // An hour and a half is enough, since a new day depends on the date and not on the time gone
    // by.
    LogIn(At(2023, 3, 12, 0, 30));

    EXPECT_EQ(Manager().nowLogInDay, 2);
    EXPECT_EQ(Progress("LogInDay"), 2);
    EXPECT_EQ(Manager().turnTableTime, 0);
    EXPECT_TRUE(Manager().CanGetTurnTable());
}

TEST_P(DayRolloverTest, SundayNightToMondayMorningResetsTheWeekAndCountsTheDay) {
    LogIn(At(2023, 3, 12, 23, 59));
    MakeWeeklyProgress();
    // Drops the lines of the first log-in, so that the list below holds the second one alone.
    log.TakeLines();

    LogIn(At(2023, 3, 13, 0, 1));

    // The order matters: the reset empties the tasks before the new day is counted, which leaves
    // LogInDay at 1. Counting first would leave it at 0.
    EXPECT_EQ(log.Lines(), (Lines{
                               "登录",
                               "重置任务2023/03/13 00:01:002023/03/13 00:00:00",
                               "当前日期：2023/03/13 00:01:00***下周一日期：2023/03/20 00:00:00***相差天数：6天23时",
                               "今天2023/03/13 00:01:00上次存档2023/03/12 23:59:00***第二天2023/03/13 00:00:00",
                               "LogInDay+1",
                               "存储成功",
                           }));
    for (const auto& task : Manager().taskDatas)
        EXPECT_EQ(task.taskNum, task.taskName == "LogInDay" ? 1 : 0) << task.taskName;
    EXPECT_EQ(Manager().taskDatas.size(), 6u);
    EXPECT_EQ(Manager().taskEarnNum, 0);
    EXPECT_EQ(Manager().taskAward1 + Manager().taskAward2 + Manager().taskAward3, 0);
    EXPECT_EQ(Manager().nowLogInDay, 2);
    // From 00:01 to the next Monday's midnight is 6 days, 23 hours and 59 minutes; the minutes are
    // cut off, not rounded up.
    EXPECT_EQ(Manager().mondayTimeCount, "6d 23h");
}

// A Monday's week ends at the next Monday, never at itself; the reset waits
// until strictly after that midnight.
TEST_P(DayRolloverTest, AWeekStartedOnMondayResetsOnlyAfterTheNextMonday) {
    LogIn(At(2023, 10, 30, 0, 0));
    MakeWeeklyProgress();
    LogIn(At(2023, 10, 30, 23, 0));
    // The three log-ins so far share one week's end, 2023-11-06 00:00, and this one comes a minute
    // before it.
    LogIn(At(2023, 11, 5, 23, 59));
    EXPECT_FALSE(log.Contains("重置任务"));
    EXPECT_EQ(Progress("PassLevel"), 20);

    // One millisecond past the midnight is the smallest step that makes the reset due.
    LogIn(At(2023, 11, 6, 0, 0, 0, 1));

    EXPECT_TRUE(log.Contains("重置任务"));
    EXPECT_EQ(Progress("PassLevel"), 0);
}

TEST_P(DayRolloverTest, AnAnswerEqualToTheLastLogInToTheMillisecondIsANewDay) {
    const auto now = At(2023, 11, 1, 8, 0, 0, 250);
    LogIn(now);
    Manager().turnTableTime = 2;

    LogIn(now);

    // An equal instant counts as a new day although the date is the same, unlike a later moment on
    // that day, which leaves the count alone.
    EXPECT_EQ(Manager().nowLogInDay, 2);
    EXPECT_EQ(Manager().turnTableTime, 0);
}

// The countdown is calendar time: a week in which the clocks change still
// shows 4 days 9 hours on Wednesday at 15:00.
TEST_P(DayRolloverTest, OnWednesdayAtThreeTheCountdownShowsFourDaysNineHours) {
    LogIn(At(2023, 10, 30, 9, 0));
    LogIn(At(2023, 11, 1, 15, 0));
    // Nine hours finish Wednesday, then come Thursday to Sunday. In New York ten hours more than
    // four days really pass, because that Sunday has 25.
    EXPECT_EQ(Manager().mondayTimeCount, "4d 9h");

    engine::Localization::SetLocale("Chinese (Simplified) (zh)");
    // The countdown is stored as finished text, so it takes another log-in to be written in the
    // new language.
    LogIn(At(2023, 11, 1, 15, 0));
    EXPECT_EQ(Manager().mondayTimeCount, "4天9小时");
}

TEST_P(DayRolloverTest, ATurntableAnswerOnlyRecordsItsInstant) {
    const auto now = At(2023, 3, 13, 12, 0);
    Manager().GetCurrTime(now, "turntable");
    EXPECT_EQ(Manager().lastTurnTableDate, std::to_string(now.EpochMs()));
    EXPECT_TRUE(Manager().lastLogInDate.empty());
    EXPECT_EQ(logins->raised, 0);
    EXPECT_NE(SavedText().find(Manager().lastTurnTableDate), std::string::npos);

    // With the file gone, its absence below proves that the next call saved nothing.
    std::filesystem::remove(SaveFile());
    // The text is matched with its case: "Login" is not "login" and has no effect on the file or
    // the event.
    Manager().GetCurrTime(now, "Login");
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(logins->raised, 0);
}

TEST_P(DayRolloverTest, NextMondayIsTheFirstMondayStrictlyAfterTheDate) {
    // 2023-03-12 is a Sunday; the expected Monday follows each day of that week.
    const int expectedDay[] = {13, 20, 20, 20, 20, 20, 20};
    for (int i = 0; i < 7; ++i) {
        const auto day = At(2023, 3, 12 + i, 12, 34, 56);
        // Days count from Sunday as 0, so i = 1 is Monday the 13th, whose answer is the 20th and
        // not itself.
        ASSERT_EQ(day.DayOfWeek(), i);
        const auto monday = GlobalManager::GetCurrentWeeklyMonday(day);
        EXPECT_EQ(monday.ToText(), LocalDateTime::FromCivil(2023, 3, expectedDay[i]).ToText()) << day.ToText();
        EXPECT_EQ(monday.Hour() * 60 + monday.Minute(), 0);
    }
}

TEST_P(DayRolloverTest, DateTextsReadBackExactly) {
    for (const auto& moment : {At(2023, 3, 12, 3, 0, 1), At(2023, 11, 5, 1, 30, 59), At(2024, 2, 29, 23, 59, 59),
                               At(1999, 12, 31, 0, 0, 0)}) {
        const auto read = LocalDateTime::Parse(moment.ToText());
        ASSERT_TRUE(read) << moment.ToText();
        // Texts are compared instead of instants, because 01:30:59 on 2023-11-05 happens twice in
        // New York and the text does not say which one is meant.
        EXPECT_EQ(read->ToText(), moment.ToText());
    }
    // Parsing wants real dates in one fixed form: wrong separators, a one-digit month, a trailing
    // space or a missing time are refused along with impossible days and hours.
    for (const char* bad : {"", "2023/02/29 10:00:00", "2023/13/01 10:00:00", "2023/01/01 24:00:00",
                            "2023-01-01 10:00:00", "2023/1/01 10:00:00", "2023/01/01 10:00:00 ", "2023/01/01"})
        EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
}

INSTANTIATE_TEST_SUITE_P(Zones, DayRolloverTest, ::testing::Values("Asia/Shanghai", "America/New_York"),
                         [](const auto& param) {
                             std::string name = param.param;
                             // A slash is not allowed in a test name.
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

}  // namespace
