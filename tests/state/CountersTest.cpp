/*
 * Checks the operations that change the player's record: which field moves, which weekly task
 * advances, whether the tip event is raised and whether the save file appears. CountersTest runs
 * one body over a table of actions, comparing the record with a copy taken just before the action,
 * so a side effect on another int32_t field fails as well. SignInTest covers the rules that depend
 * on a date or a daily limit, with a device clock that the test itself moves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "StateTestSupport.h"

namespace {

using game::GlobalManager;

struct TipCounter {
    int raised = 0;
    void OnTip() { ++raised; }
};

struct CounterCase {
    const char* name;
    std::function<void(GlobalManager&)> action;
    // A pointer to member, so the test can tell this field from the others by its address.
    int32_t GlobalManager::*field;  // null: no field changes
    int32_t change;
    const char* task;  // advanced by 1; null: none
    bool saves;
};

// Each action on a fresh record: the field change, the task progress, the tip
// event and whether the file is written.
class CountersTest : public statetest::StateTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CountersTest, ChangesTheFieldCountsTheTaskAndSaves) {
    const CounterCase& c = GetParam();
    // Done before the copy and the action, so that each task exists and stands at 0.
    Manager().InitWeeklyTasks();
    auto tips = std::make_shared<TipCounter>();
    Manager().CheckGetTipEvent.Subscribe<TipCounter>(tips, &TipCounter::OnTip);
    const game::PlayerRecord<std::vector<game::TaskData>> before = Manager();

    c.action(Manager());

    game::ForEachRecordField(
        [&](const char* name, const auto& now, const auto& old) {
            // Fields of other types are dropped at compile time, since adding an int32_t change
            // makes no sense for them.
            if constexpr (std::is_same_v<std::decay_t<decltype(now)>, int32_t>) {
                // The null check comes first, because applying a null pointer to member is
                // undefined.
                const bool isField = c.field && &now == &(Manager().*c.field);
                EXPECT_EQ(now, old + (isField ? c.change : 0)) << name;
            }
        },
        Manager(), before);
    for (const game::TaskData& task : Manager().taskDatas)
        EXPECT_EQ(task.taskNum, c.task && task.taskName == c.task ? 1 : 0) << task.taskName;
    // The tip goes with task progress: an action without a task must raise nothing.
    EXPECT_EQ(tips->raised, c.task ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(SaveFile()), c.saves);
}

// Revive and ReviveOutsideTasks pass the same 5 and differ only in the flag, which alone decides
// whether the Rivive task counts.
INSTANTIATE_TEST_SUITE_P(
    Operations, CountersTest,
    ::testing::Values(
        CounterCase{"LevelWon", [](GlobalManager& m) { m.ModifyNowLevel(1, true); }, &GlobalManager::nowLevel, 1,
                    "PassLevel", true},
        CounterCase{"NewLogInDay", [](GlobalManager& m) { m.ModifyNowLogInDay(1, true); },
                    &GlobalManager::nowLogInDay, 1, "LogInDay", true},
        // An item paid by an advert: no stock change, the task still counts.
        CounterCase{"AddOutPointByAdvert", [](GlobalManager& m) { m.ModifyAddOutPointNum(0, true); },
                    &GlobalManager::addOutPointNum, 0, "AddPoint", true},
        CounterCase{"DestroyPlaneFromStock", [](GlobalManager& m) { m.ModifyDestroyPlaneNum(-1, true); },
                    &GlobalManager::destroyPlaneNum, -1, "DestroyPlane", true},
        CounterCase{"ClearOutPointGranted", [](GlobalManager& m) { m.ModifyClearOutPointNum(3, false); },
                    &GlobalManager::clearOutPointNum, 3, nullptr, true},
        CounterCase{"ReviveOutsideTasks", [](GlobalManager& m) { m.ModifyRiviveTime(5, false); }, nullptr, 0,
                    nullptr, true},
        CounterCase{"Revive", [](GlobalManager& m) { m.ModifyRiviveTime(5, true); }, nullptr, 0, "Rivive", true},
        CounterCase{"TurntableSpin", [](GlobalManager& m) { m.ModifyTurnTableTime(1); },
                    &GlobalManager::turnTableTime, 1, nullptr, false},
        CounterCase{"SkinChosen", [](GlobalManager& m) { m.ChangeSkinID(3); }, &GlobalManager::skinID, 3, nullptr,
                    true},
        CounterCase{"BackgroundChosen", [](GlobalManager& m) { m.ChangeBgID(2); }, &GlobalManager::bgID, 2, nullptr,
                    true}),
    [](const auto& param) { return std::string(param.param.name); });

class SignInTest : public statetest::StateTest {};

TEST_F(SignInTest, ASignInStampsTheDeviceDateAndCountsForTheSameDayOnly) {
    // Set before FromCivil, which reads its arguments as local time; the expected date text would
    // otherwise depend on the machine.
    statetest::ScopedTimeZone zone("Asia/Shanghai");
    int64_t nowMs = game::LocalDateTime::FromCivil(2024, 3, 9, 23, 59, 58).EpochMs();
    // Captures nowMs by reference, so changing the variable later moves the device clock.
    Manager().SetDeviceClockForTests([&] { return nowMs; });
    EXPECT_FALSE(Manager().IsOneDay());

    Manager().ModifyNowSignInDay(1);

    EXPECT_EQ(Manager().nowSignInDay, 1);
    EXPECT_EQ(Manager().signInDate, "2024/03/09 23:59:58");
    EXPECT_NE(SavedText().find(R"("signInDate":"2024/03/09 23:59:58")"), std::string::npos);
    EXPECT_TRUE(Manager().IsOneDay());
    nowMs += 2000;  // the next day's 00:00
    // Only two seconds have passed since the sign-in: the calendar date decides, not a span of 24
    // hours.
    EXPECT_FALSE(Manager().IsOneDay());
}

TEST_F(SignInTest, AnUnreadableSignInDateIsNoSignInToday) {
    Manager().signInDate = "9.3.2024 23:59";
    EXPECT_FALSE(Manager().IsOneDay());
    EXPECT_TRUE(log.Contains("9.3.2024 23:59"));
}

TEST_F(SignInTest, TheTurntableAllowsTwoSpinsPerLogInDay) {
    // Spins 0 and 1 leave one to go, 2 uses up the day, and 3 shows that a count beyond the limit
    // stays refused.
    for (auto [used, allowed] : {std::pair{0, true}, {1, true}, {2, false}, {3, false}}) {
        Manager().turnTableTime = used;
        EXPECT_EQ(Manager().CanGetTurnTable(), allowed) << used;
    }
}

}  // namespace
