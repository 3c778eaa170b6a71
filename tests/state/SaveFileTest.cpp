#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "StateTestSupport.h"
#include "engine/io/PersistentData.h"
#include "state/PlayerRecord.h"

namespace {

namespace fs = std::filesystem;
using statetest::ReadText;
using statetest::WriteText;

using Record = game::PlayerRecord<std::vector<game::TaskData>>;

// The file of a first start: new-record values and the six tasks at 0.
const std::string kFirstStartFile =
    R"({"lastLogInDate":"","nowLogInDay":0,"nowLevel":1,"nowSignInDay":0,"signInDate":"","skinID":0,"bgID":0,)"
    R"("addOutPointNum":0,"destroyPlaneNum":0,"clearOutPointNum":0,"lastTurnTableDate":"","turnTableTime":0,)"
    R"("taskEarnNum":0,"taskDatas":"{\"items\":[)"
    R"({\"taskName\":\"Rivive\",\"taskNum\":0,\"taskMaxNum\":6,\"earnNum\":10},)"
    R"({\"taskName\":\"AddPoint\",\"taskNum\":0,\"taskMaxNum\":6,\"earnNum\":10},)"
    R"({\"taskName\":\"DestroyPlane\",\"taskNum\":0,\"taskMaxNum\":6,\"earnNum\":10},)"
    R"({\"taskName\":\"ClearPoint\",\"taskNum\":0,\"taskMaxNum\":6,\"earnNum\":10},)"
    R"({\"taskName\":\"LogInDay\",\"taskNum\":0,\"taskMaxNum\":3,\"earnNum\":20},)"
    R"({\"taskName\":\"PassLevel\",\"taskNum\":0,\"taskMaxNum\":20,\"earnNum\":40}]}",)"
    R"("taskAward1":0,"taskAward2":0,"taskAward3":0,"getFavoritesPrize":0})";

// A record unlike the new one in every field.
Record DistinctRecord() {
    Record r;
    r.lastLogInDate = "1700000000123";
    r.nowLogInDay = 11;
    r.nowLevel = 42;
    r.nowSignInDay = 5;
    r.signInDate = "2024/02/29 23:59:58";
    r.skinID = 3;
    r.bgID = 4;
    r.addOutPointNum = 7;
    r.destroyPlaneNum = -2;
    r.clearOutPointNum = 2147483647;
    r.lastTurnTableDate = "1700000009999";
    r.turnTableTime = 2;
    r.taskEarnNum = 60;
    r.taskDatas = {{"PassLevel", 20, 20, 40}, {"Rivive", 3, 6, 10}, {"名字 \"quoted\"", -1, 0, 7}};
    r.taskAward1 = 1;
    r.taskAward2 = 1;
    r.taskAward3 = 0;
    r.getFavoritesPrize = 1;
    return r;
}

void ExpectSameRecord(const Record& actual, const Record& expected) {
    game::ForEachRecordField([](const char* name, const auto& a, const auto& e) { EXPECT_EQ(a, e) << name; }, actual,
                             expected);
}

std::vector<std::string> AsideFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("GameData.unreadable-"))
            names.push_back(entry.path().filename().string());
    return names;
}

using Lines = std::vector<std::string>;

class SaveFileTest : public statetest::StateTest {};

TEST_F(SaveFileTest, FirstStartWritesTheNewRecordAndReportsTheLoad) {
    int loads = 0;
    struct Counter {
        int& n;
        void OnLoad() { ++n; }
    };
    auto counter = std::make_shared<Counter>(Counter{loads});
    Manager().LoadSeccessEvent.Subscribe<Counter>(counter, &Counter::OnLoad);

    Manager().InitWeeklyTasks();  // as the start-up screen does before loading
    Manager().Load();

    EXPECT_EQ(log.Lines(), (Lines{"读取失败", "firstsave", "存储成功"}));
    EXPECT_EQ(SavedText(), kFirstStartFile);
    EXPECT_EQ(loads, 1);
}

TEST_F(SaveFileTest, SaveAndLoadRestoreEveryField) {
    const Record saved = DistinctRecord();
    static_cast<Record&>(Manager()) = saved;
    Manager().Save();
    game::GlobalManager::ResetForTests();

    Manager().Load();

    ExpectSameRecord(Manager(), saved);
    EXPECT_EQ(log.Lines(), (Lines{"存储成功", "读取成功", "存档后taskDatas数量3"}));
}

TEST_F(SaveFileTest, DeletingAndLoadingWritesTheSameFileAgain) {
    static_cast<Record&>(Manager()) = DistinctRecord();
    Manager().Save();
    const std::string before = SavedText();

    Manager().DeletePlayerSavaFiles();
    EXPECT_FALSE(fs::exists(SaveFile()));
    Manager().DeletePlayerSavaFiles();  // no file: still a success
    Manager().Load();

    EXPECT_EQ(SavedText(), before);
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "删除成功"), 2);
    EXPECT_TRUE(log.Contains("firstsave"));
}

// A file that cannot be used must not be overwritten by the first save.
TEST_F(SaveFileTest, AnUnusableFileIsSetAsideBeforeTheNewRecordIsWritten) {
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated", R"({"lastLogInDate":"","nowLogInDay":3,"nowLev)", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"not an object", "[1,2,3]", "not a JSON object"},
        {"text for a number", R"({"nowLevel":"five"})", R"(member "nowLevel" is "five", not a 32-bit integer)"},
        {"beyond 32 bits", R"({"nowLevel":4294967296})", R"(member "nowLevel" is 4294967296)"},
        {"fraction", R"({"skinID":1.5})", R"(member "skinID" is 1.5)"},
        {"number for a text", R"({"signInDate":20240101})", R"(member "signInDate" is 20240101, not a text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path);
        fs::create_directories(folder.path);
        WriteText(SaveFile(), c.content);
        game::GlobalManager::ResetForTests();
        log.TakeLines();

        Manager().Load();

        const auto aside = AsideFiles(folder.path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(folder.path / aside[0]), c.content);
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_TRUE(log.Contains(aside[0]));
        EXPECT_TRUE(log.Contains("读取失败") && log.Contains("firstsave"));
        EXPECT_EQ(Manager().nowLevel, 1);
        EXPECT_NE(SavedText().find(R"("nowLevel":1,)"), std::string::npos);
    }
}

TEST_F(SaveFileTest, ABadTaskListKeepsTheOtherFieldsAndStartsTheWeekAfresh) {
    const char* badTaskLists[] = {"", "{", "[]", R"({"items":3})", R"({"items":[{"taskNum":"x"}]})"};
    for (const char* taskDatas : badTaskLists) {
        SCOPED_TRACE(taskDatas);
        nlohmann::json file = {{"nowLevel", 7}, {"taskEarnNum", 30}, {"taskDatas", taskDatas}};
        WriteText(SaveFile(), file.dump());
        game::GlobalManager::ResetForTests();

        Manager().Load();

        EXPECT_EQ(Manager().nowLevel, 7);
        EXPECT_EQ(Manager().taskEarnNum, 30);
        ASSERT_EQ(Manager().taskDatas.size(), 6u);
        EXPECT_EQ(Manager().taskDatas[0], (game::TaskData{"Rivive", 0, 6, 10}));
        EXPECT_TRUE(log.Contains("taskDatas is not a task list"));
        EXPECT_TRUE(AsideFiles(folder.path).empty());
    }
}

// Unknown members are ignored and missing ones keep their new-record values.
TEST_F(SaveFileTest, MembersAreTakenByName) {
    WriteText(SaveFile(), R"({"futureField":[1],"nowLevel":9,"taskDatas":"{\"items\":[]}"})");
    Manager().Load();
    EXPECT_EQ(Manager().nowLevel, 9);
    EXPECT_EQ(Manager().maxLevel, 100);
    EXPECT_TRUE(Manager().taskDatas.empty());
    EXPECT_TRUE(log.Contains("存档后taskDatas数量0"));
}

// A save that cannot finish (here: the temporary file cannot be made) leaves
// the previous file whole and is reported.
TEST_F(SaveFileTest, AFailedSaveKeepsThePreviousFile) {
    Manager().nowLevel = 5;
    Manager().Save();
    const std::string before = SavedText();
    fs::create_directories(folder.path / "GameData.tmp");

    Manager().nowLevel = 6;
    log.TakeLines();
    Manager().Save();

    EXPECT_EQ(SavedText(), before);
    EXPECT_EQ(log.Lines().back(), "存储失败");
    EXPECT_TRUE(log.Contains("GameData.tmp"));
    EXPECT_EQ(Manager().nowLevel, 6);
}

// The crash window of a save is between the flushed temporary file and the
// rename; a rename that fails stands in for it.
TEST_F(SaveFileTest, AFailedRenameLeavesTheOldFileWholeAndNoTemporaryFile) {
    const fs::path file = folder.path / "GameData";
    WriteText(file, "old content");
    const auto failingRename = [](const fs::path& from, const fs::path& to) {
        EXPECT_EQ(ReadText(from), "new content");  // complete before the rename
        throw fs::filesystem_error("rename", from, to, std::make_error_code(std::errc::io_error));
    };

    const std::string failure = engine::WriteFileAtomically(file, "new content", failingRename);

    EXPECT_NE(failure.find(file.string()), std::string::npos) << failure;
    EXPECT_EQ(ReadText(file), "old content");
    EXPECT_FALSE(fs::exists(folder.path / "GameData.tmp"));
    EXPECT_EQ(engine::WriteFileAtomically(file, "new content"), "");
    EXPECT_EQ(ReadText(file), "new content");
}

}  // namespace
