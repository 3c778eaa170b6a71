/*
 * Drives the weekly tasks through the GlobalManager's own actions (wins, revives, items) and
 * checks progress, points, awards, log lines and the save. The base fixture resets the shared
 * manager around each test, and this fixture then creates the tasks and subscribes a counter to
 * the tip event. Progress earns points when a task reaches its target, and points make awards
 * ready until they are collected.
 */
#include <gtest/gtest.h>

#include "StateTestSupport.h"

namespace {

struct TipCounter {
    int raised = 0;
    void OnTip() { ++raised; }
};

class WeeklyTasksTest : public statetest::StateTest {
protected:
    WeeklyTasksTest() {
        Manager().InitWeeklyTasks();
        Manager().CheckGetTipEvent.Subscribe<TipCounter>(tips, &TipCounter::OnTip);
    }
    // An unknown name records a failure and gives -1, which no expected progress here equals.
    int Progress(const std::string& name) const {
        for (const auto& task : Manager().taskDatas)
            if (task.taskName == name) return task.taskNum;
        ADD_FAILURE() << "no task " << name;
        return -1;
    }
    std::shared_ptr<TipCounter> tips = std::make_shared<TipCounter>();
};

TEST_F(WeeklyTasksTest, TheWinThatReachesTheTargetPaysItsPointsAtOnce) {
    // Nineteen wins leave the points at 0; the twentieth reaches the target and pays 40.
    for (int win = 1; win < 20; ++win) Manager().ModifyNowLevel(1, true);
    EXPECT_EQ(Manager().taskEarnNum, 0);
    Manager().ModifyNowLevel(1, true);
    EXPECT_EQ(Progress("PassLevel"), 20);
    EXPECT_EQ(Manager().taskEarnNum, 40);
    // The save logs its own line after the progress line, so the progress is the last line but
    // one.
    EXPECT_EQ(log.Lines().end()[-2], "PassLevel+20");
    EXPECT_NE(SavedText().find(R"("taskEarnNum":40)"), std::string::npos);
}

// Past its target a task stays put and pays nothing again, yet the action is
// still logged, announced and saved.
TEST_F(WeeklyTasksTest, ACompletedTaskPaysOnce) {
    for (int revive = 0; revive < 6; ++revive) Manager().ModifyRiviveTime(1, true);
    // A stock of 2 is set directly, so that the -1 below can show the item is still spent (2 - 1 =
    // 1) when its task is already complete.
    Manager().addOutPointNum = 2;
    Manager().ChangeWeeklyTasks("AddPoint", 6);  // jumps to the target: pays too
    // Clears what the set-up logged and counted, so the checks see only the two actions that
    // follow.
    log.TakeLines();
    tips->raised = 0;

    Manager().ModifyRiviveTime(1, true);
    Manager().ModifyAddOutPointNum(-1, true);

    EXPECT_EQ(Progress("Rivive"), 6);
    EXPECT_EQ(Progress("AddPoint"), 6);
    EXPECT_EQ(Manager().addOutPointNum, 1);
    EXPECT_EQ(Manager().taskEarnNum, 20);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Rivive+6", "存储成功", "AddPoint+6", "存储成功"}));
    EXPECT_EQ(tips->raised, 2);
}

// Names are matched by exact case: "passlevel" is not "PassLevel".
TEST_F(WeeklyTasksTest, AnUnknownTaskNameChangesNothingAndSaysNothing) {
    Manager().ChangeWeeklyTasks("passlevel", 1);
    Manager().ChangeWeeklyTasks("", 1);
    EXPECT_EQ(Progress("PassLevel"), 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(tips->raised, 0);
}

TEST_F(WeeklyTasksTest, ReviveAndTheThreeItemsMakeTheFirstAwardReady) {
    // The amounts are 0, yet every call counts as one step: progress follows the number of
    // actions, not the size of the change. Six rounds complete all four tasks for 40 points,
    // enough for award 1, which needs 30.
    for (int i = 0; i < 6; ++i) {
        Manager().ModifyRiviveTime(0, true);
        Manager().ModifyAddOutPointNum(0, true);
        Manager().ModifyDestroyPlaneNum(0, true);
        Manager().ModifyClearOutPointNum(0, true);
    }
    EXPECT_EQ(Manager().taskEarnNum, 40);
    EXPECT_TRUE(Manager().CanGetTaskAward());
    Manager().GetTaskAward("Award-1");
    EXPECT_FALSE(Manager().CanGetTaskAward());  // 40 points do not reach award 2
}

TEST_F(WeeklyTasksTest, AnAwardIsReadyFromItsPointsUntilCollected) {
    struct Case {
        int32_t points, award1, award2, award3;
        bool ready;
    };
    // The thresholds are 30, 60 and 100, tried on both sides: 29 is not enough and 30 is. With
    // award 1 collected, 45 points offer nothing and 60 make award 2 ready. The row with only
    // award 1 uncollected at 100 points shows that an earlier award stays available after later
    // ones are taken.
    const Case cases[] = {
        {0, 0, 0, 0, false},  {29, 0, 0, 0, false}, {30, 0, 0, 0, true},  {45, 1, 0, 0, false},
        {60, 1, 0, 0, true},  {99, 1, 1, 0, false}, {100, 1, 1, 0, true}, {100, 0, 1, 1, true},
        {100, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        // All four fields are set in every row, so no row depends on the one before.
        Manager().taskEarnNum = c.points;
        Manager().taskAward1 = c.award1;
        Manager().taskAward2 = c.award2;
        Manager().taskAward3 = c.award3;
        EXPECT_EQ(Manager().CanGetTaskAward(), c.ready)
            << c.points << " points, collected " << c.award1 << c.award2 << c.award3;
    }
}

// Collecting checks no threshold (the window only offers ready awards) and
// always saves.
TEST_F(WeeklyTasksTest, CollectingAnAwardSetsItsFlagAndSaves) {
    Manager().GetTaskAward("Award-2");
    EXPECT_EQ(Manager().taskAward2, 1);
    EXPECT_NE(SavedText().find(R"("taskAward1":0,"taskAward2":1,"taskAward3":0)"), std::string::npos);

    // The file is removed first, so its return proves that even the unknown name "Award-4" saves,
    // while the other flags stay at 0.
    std::filesystem::remove(SaveFile());
    Manager().GetTaskAward("Award-4");
    EXPECT_EQ(Manager().taskAward1 + Manager().taskAward3, 0);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

}  // namespace
